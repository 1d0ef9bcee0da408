// The second generation's own rules: its opening, the mapping of an NF-e 3.10's items and of a
// CT-e's components, the category exit, the header's IPI and the cost lines made before the
// save's checks.
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V2_Novo.h"

#include <algorithm>
#include <utility>

#include "platform/rtl/SysUtils.h"
#include "src/core/Rotinas.h"
#include "src/core/U_KODRU.h"
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo_SalvarRegras.h"
#include "src/xml_import/ImportacaoXmlComum.h"
#include "src/xml_import/LeitoresImpostos.h"
#include "src/xml_import/NosXML.h"

using namespace vs::xml_import;

// Fills the item grid of the second-generation form from the parsed XML and supplies the small
// answers its base frame asks for. Both mapping methods append rows to RxMemoryData and hand
// values on through the members Imp and IdClassificacaoFiscal, so the order inside a row matters:
// the taxes are read into Imp before a situation is mapped or an entry-tax rule applied.
// MapeiaItensNFe also rebuilds OrdensDocumento, from which the category exit lists the purchase
// orders the document names. vImpostoEntradaAutomatico decides for a whole mapping whether the
// rules or the category's mappings fill the target columns.
TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo* F_Nota_Entrada_DE_PARA_Produtos_V2_Novo = nullptr;

TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo(TComponent* AOwner)
    : TQuadroGeracoesAntigas(AOwner) {
    SetName("F_Nota_Entrada_DE_PARA_Produtos_V2_Novo");
    SetCaption("Importação de XML CTe 2.00 e NFe 3.10");
    // The first live form keeps the global; a second instance created meanwhile does not take it
    // over.
    if (!F_Nota_Entrada_DE_PARA_Produtos_V2_Novo) F_Nota_Entrada_DE_PARA_Produtos_V2_Novo = this;
}

TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::~TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo() {
    // Cleared only by the instance it points to, so destroying a second form leaves the first one
    // reachable.
    if (F_Nota_Entrada_DE_PARA_Produtos_V2_Novo == this) F_Nota_Entrada_DE_PARA_Produtos_V2_Novo = nullptr;
}

std::string TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::DataEmissaoXML(const IXMLNodePtr& infNFe) {
    return TextoEm(infNFe, "ide/dhEmi");
}

IXMLNodePtr TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::NoDocumentosReferenciados(const IXMLNodePtr& infCte) {
    return Caminho(infCte, "infCTeNorm/infDoc");
}

// The header's IPI comes from the total held in ValorIPINota, not from a sum over the grid's rows.
double TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::ValorIPICabecalho() { return importacao_xml::ValorDocumento(ValorIPINota); }

// The listed orders' cost lines; unattended, the batch's account takes a direct item's freight.
void TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::GeraLinhasCusto() {
    RateiaCustoItensOrdemCompra();
    GeraDistribuicaoMultiCte();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::edt_CategoriaEntradaExit(TObject* Sender) {
    // Must run before the listing below: the confirmation resets the side lists, so orders
    // appended earlier would be lost.
    edt_CategoriaEntradaExitComum(Sender);
    // Confirming the category resets its side lists: the orders the items reference (xPed,
    // year in characters 1-4 and number from the 6th) are listed once each, those that exist.
    if (vTipoDocumentoXML != "NFe" || OrdensDocumento.empty() || !RxMemoryOrdemCompra->Active()) return;
    // The pairs already listed are kept as numbers, so two spellings of one order count once:
    // "2024/15" and "2024/0015" both give (2024, 15).
    std::vector<std::pair<double, double>> listadas;
    for (const std::string& o : OrdensDocumento) {
        const double ano = TextoParaValor(o.substr(0, 4), 0);
        // substr(5) throws on a text of fewer than five characters, hence the size test. "2024/15"
        // gives the number 15, while a bare "2024" gives 0.
        const double numero = o.size() > 5 ? TextoParaValor(o.substr(5), 0) : 0;
        if (std::find(listadas.begin(), listadas.end(), std::pair{ano, numero}) != listadas.end()) continue;
        // The number enters the condition as a parsed value turned back into text, so the xPed as
        // written never becomes part of the SQL. The year goes in as the looked-up value.
        const Variant existe = BuscaValor("KODRU_MAT.ORDEM_COMPRA", "NUMERO_ORDEM", "ANO_ORDEM_COMPRA", "NUMERO_ORDEM_COMPRA = " +
                                          FloatToStr(numero), Variant(ano));
        // An unknown order is not noted in listadas, so a second item naming it causes the same
        // search again; the outcome does not change.
        if (existe.IsNull()) continue;
        listadas.emplace_back(ano, numero);
        RxMemoryOrdemCompra->Append();
        RxMemoryOrdemCompra->FieldByName("ANO_ORDEM_COMPRA")->SetAsFloat(ano);
        RxMemoryOrdemCompra->FieldByName("NUMERO_ORDEM_COMPRA")->SetAsString(FloatToStr(numero));
        RxMemoryOrdemCompra->Post();
    }
}

// One row per det: the document's values, taxes and rates as written (PIS and COFINS included),
// the category's mappings of its codes, or the entry-tax rules when they are on.
void TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::MapeiaItensNFe(double Categoria) {
    TDataSet* d = RxMemoryData;
    // Read once before the loop, so all rows of one mapping follow the same choice.
    const bool regras = vImpostoEntradaAutomatico;
    calcula_qtd = NumeroDe(BuscaValor("KODRU_MAT.CATEGORIA_NOTA_ENTRADA", "INFORMAR_QTDE_AUX_MOV_ESTOQUE",
                                      "SEQUENCIAL_CATEGORIA_ENTRADA", "", Variant(Categoria)));
    // Emptied for each mapping; otherwise the references of an earlier one would still be offered
    // at the category exit.
    OrdensDocumento.clear();
    const std::vector<IXMLNodePtr> itens = ItensNFe();
    for (std::size_t i = 0; i < itens.size(); ++i) {
        const IXMLNodePtr& det = itens[i];
        auto P = [&](const char* c) { return TextoEm(det, std::string("prod/") + c); };
        d->Append();
        // nItem is the document's own item number. StrToInt raises on a text that is no integer,
        // which ends the mapping at this item.
        d->FieldByName("id_item")->SetAsInteger(StrToInt(det->GetAttribute("nItem")));
        // The grid keeps 20 characters of the code, but the supplier search further down sends the
        // whole cProd, so longer codes that share a beginning stay apart.
        d->FieldByName("ProdutoDe")->SetAsString(Corta(P("cProd"), 20));
        d->FieldByName("ProdutoDescricao")->SetAsString(Corta(P("xProd"), 40));
        ValorNaColuna(P("qCom"), "ProdutoQtde");
        d->FieldByName("UnidadeMedida")->SetAsString(Corta(P("uCom"), 20));
        ValorNaColuna(P("vUnCom"), "ProdutoUnitario");
        ValorNaColuna(P("vProd"), "ProdutoValor");
        ValorNaColuna(P("vFrete"), "ValorFrete");
        ValorNaColuna(P("vDesc"), "DescontoItem");
        ValorNaColuna(P("vOutro"), "DespesasAcessorias");
        // Net value is vProd less the discount plus the other expenses: 100 with vDesc 10 and
        // vOutro 5 gives 95. The freight stays in its own column and is not added.
        double liquido = d->FieldByName("ProdutoValor")->AsFloat();
        if (const double desconto = d->FieldByName("DescontoItem")->AsFloat(); desconto > 0) liquido -= desconto;
        if (const double outras = d->FieldByName("DespesasAcessorias")->AsFloat(); outras > 0) liquido += outras;
        d->FieldByName("ProdutoValorLiquido")->SetAsFloat(liquido);
        // Trimmed so that a blank xPed is not taken for an order. Repeats are kept here; the
        // category exit drops them.
        if (const std::string pedido = Trim(P("xPed")); !pedido.empty()) OrdensDocumento.push_back(pedido);
        d->FieldByName("CfopDe")->SetAsString(P("CFOP"));
        Q_MaterialFornecedor->Close();
        Q_MaterialFornecedor->ParamByName("CODIGO_MATERIAL_FORNECEDOR")->SetAsString(P("cProd"));
        Q_MaterialFornecedor->ParamByName("CNPJ")->SetAsString(CNPJEmitente);
        Q_MaterialFornecedor->Open();
        if (!Q_MaterialFornecedor->IsEmpty()) {
            IdClassificacaoFiscal = Q_MaterialFornecedor->FieldByName("ID_CLASSIFICACAO_FISCAL")->AsInteger();
            AtribuiProduto(Q_MaterialFornecedor->FieldByName("CODIGO_MATERIAL")->AsString());
        } else {
            // The member outlives the row, so without this an item with no known product would
            // keep the classification of the item before it.
            IdClassificacaoFiscal = 0;
            for (const char* c : {"ProdutoPara", "DescricaoProdutoPara", "CodigoAlmoxarifado", "AplicacaoDireta"})
                d->FieldByName(c)->Clear();
        }
        bool temCfop = false;
        // Searched whether or not the rules are on, but the result is written only when they are
        // off.
        const std::string cfopPara = DeParaCategoria(Q_NatOperacao, P("CFOP"), Categoria, &temCfop);
        // Starts from empty texts, so a tax group this item lacks cannot show what the previous
        // item had.
        Imp = TTextosImpostoItem{};
        LeImpostosItemNFe(static_cast<int>(i), Imp);
        d->FieldByName("IcmsDe")->SetAsString(SemMenosUm(Imp.CstICMS));
        bool temIcms = false;
        const std::string icmsPara = DeParaCategoria(Q_STIcmsPara, Imp.CstICMS, Categoria, &temIcms);
        if (regras) {
            // The three flags choose the taxes a call fills: CFOP and ICMS here, IPI and
            // PIS/COFINS in the two later calls. Each call follows the writing of its own "De"
            // column.
            AplicaRegrasAutomaticas(true, false, false);
        } else {
            d->FieldByName("CfopPara")->SetAsString(temCfop ? cfopPara : std::string());
            d->FieldByName("IcmsPara")->SetAsString(temIcms ? icmsPara : std::string());
        }
        d->FieldByName("IpiDe")->SetAsString(SemMenosUm(Imp.CstIPI));
        bool temIpi = false;
        // Dots are removed before the situation is turned into the mapping's code, so "5.0" goes
        // on as "50".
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
            // DeParaCategoria receives the query, the code and the category but no company, so the
            // company has to be set beforehand.
            Q_PISCofinsPara->ParamByName("CODIGO_EMPRESA")->SetAsFloat(CodigoEmpresa);
            bool temCofins = false;
            const std::string cofinsPara = DeParaCategoria(Q_PISCofinsPara, Imp.CstCOFINS, Categoria, &temCofins);
            d->FieldByName("CofinsPara")->SetAsString(temCofins ? cofinsPara : std::string());
            ValoresImpostoNaLinha();
        }
        btnVisualizaRegrasImpostos->SetVisible(regras);
        // The row goes back to editing only if something above already left it in browse state; a
        // row still being inserted is posted as it is.
        if (d->State() == dsBrowse) d->Edit();
        d->Post();
    }
}

// One row per freight component (Comp of vPrest, or one "FRETE" of vTPrest), its own material,
// unit, situations and rates from the category's parameter of the component's name.
void TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::MapeiaItemCTe(double Categoria) {
    TDataSet* d = RxMemoryData;
    const bool regras = vImpostoEntradaAutomatico;
    IXMLNodePtr inf = Caminho(XMLDocument1->DocumentElement(), "CTe/infCte");
    struct TComponente {
        std::string nome, valor;
    };
    std::vector<TComponente> componentes;
    for (IXMLNodePtr c = PrimeiroFilho(Caminho(inf, "vPrest"), "Comp"); c; c = ProximoIrmao(c, "Comp"))
        componentes.push_back({TextoEm(c, "xNome"), TextoEm(c, "vComp")});
    // Without components the total becomes the single row. With components the total gets no row,
    // as it would count the freight a second time.
    if (componentes.empty()) componentes.push_back({"FRETE", TextoEm(inf, "vPrest/vTPrest")});
    QuantidadeItensDocumento = static_cast<int>(componentes.size());
    const std::string cfopDe = TextoEm(inf, "ide/CFOP");
    for (std::size_t i = 0; i < componentes.size(); ++i) {
        d->Append();
        d->FieldByName("ProdutoDe")->SetAsString("");
        // A component has no item number of its own, so its position serves: three components get
        // 0, 1 and 2.
        d->FieldByName("id_item")->SetAsInteger(static_cast<int>(i));
        d->FieldByName("ProdutoDescricao")->SetAsString(Corta(componentes[i].nome, 40));
        ValorNaColuna(componentes[i].valor, "ProdutoUnitario");
        ValorNaColuna(componentes[i].valor, "ProdutoValor");
        d->FieldByName("ProdutoValorLiquido")->SetAsFloat(d->FieldByName("ProdutoValor")->AsFloat());
        // Taken from the column, so the key is already cut to 40 characters, and then upper-cased:
        // "Frete peso" is searched as "FRETE PESO". Both parameter queries below use this same
        // text.
        const std::string descricao = UpperCase(d->FieldByName("ProdutoDescricao")->AsString());
        Q_BuscaParametroImport->Close();
        Q_BuscaParametroImport->ParamByName("SEQUENCIAL_CATEGORIA_ENTRADA")->SetAsFloat(Categoria);
        Q_BuscaParametroImport->ParamByName("DESCRICAO")->SetAsString(descricao);
        Q_BuscaParametroImport->Open();
        TDataSet* p = Q_BuscaParametroImport;
        // Both branches call this before they map Imp.CstICMS. It starts from empty texts, so
        // nothing of the previous component stays in Imp.
        auto icms = [&] {
            Imp = TTextosImpostoItem{};
            LeImpostosCTe(Imp);
            d->FieldByName("IcmsDe")->SetAsString(SemMenosUm(Imp.CstICMS));
        };
        d->FieldByName("ProdutoQtde")->SetAsFloat(1);
        d->FieldByName("CfopDe")->SetAsString(cfopDe);
        if (!p->IsEmpty()) {
            IdClassificacaoFiscal = p->FieldByName("ID_CLASSIFICACAO_FISCAL")->AsInteger();
            d->FieldByName("UnidadeMedida")->SetAsString(p->FieldByName("UNIDADE_MEDIDA")->AsString());
            AtribuiProduto(p->FieldByName("CODIGO_MATERIAL")->AsString());
            // Written after AtribuiProduto, so the row ends up with the parameter's wording of the
            // material.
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
                // Without a mapping the column keeps what it already holds, whereas CfopPara is
                // blanked in that case.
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
            for (const char* c : {"UnidadeMedida", "ProdutoPara", "DescricaoProdutoPara", "AplicacaoDireta"}) d->FieldByName(c)->Clear();
            bool temCfop = false, temIcms = false, temIpi = false;
            const std::string cfopPara = DeParaCategoria(Q_NatOperacao, cfopDe, Categoria, &temCfop);
            icms();
            const std::string icmsPara = DeParaCategoria(Q_STIcmsPara, Imp.CstICMS, Categoria, &temIcms);
            // A CT-e has no IPI group, so a fixed situation is put both in Imp and in the row, and
            // the category's mapping is searched for it.
            Imp.CstIPI = "053";
            d->FieldByName("IpiDe")->SetAsString("053");
            const std::string ipiPara = DeParaCategoria(Q_IPIPara, "053", Categoria, &temIpi);
            if (regras) {
                AplicaRegrasAutomaticas(true, true, true);
                // After the rules the PIS and COFINS bases and values are forced to 0; the rates
                // the rules left are not touched.
                for (const char* c : {"BaseCalculoCofins", "ValorCofins", "BaseCalculoPIS", "ValorPIS"}) d->FieldByName(c)->SetAsFloat(0);
                Imp.CstPIS.clear();
            } else {
                d->FieldByName("CfopPara")->SetAsString(temCfop ? cfopPara : std::string());
                d->FieldByName("IcmsPara")->SetAsString(temIcms ? icmsPara : std::string());
                Imp.AliquotaIPI = Imp.BaseIPI = Imp.ValorIPI = "0";
                if (temIpi) d->FieldByName("IpiPara")->SetAsString(ipiPara);
                Imp.CstCOFINS.clear();
                Imp.CstPIS.clear();
                d->FieldByName("CofinsDe")->SetAsString("");
                for (const char* c : {"AliquotaCofins", "BaseCalculoCofins", "ValorCofins", "AliquotaPis", "BaseCalculoPIS", "ValorPIS"})
                    d->FieldByName(c)->SetAsFloat(0);
                d->FieldByName("CofinsPara")->SetAsString("");
                ValoresImpostoNaLinha();
            }
            btnVisualizaRegrasImpostos->SetVisible(regras);
            if (d->State() == dsBrowse) d->Edit();
            for (const char* c : {"ValorFrete", "DescontoItem", "DespesasAcessorias"}) d->FieldByName(c)->SetAsFloat(0);
            d->FieldByName("UnidadeMedida")->SetAsString("");
        }
        d->Post();
    }
}
