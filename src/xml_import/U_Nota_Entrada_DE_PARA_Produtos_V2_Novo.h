#pragma once
// TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo (global F_Nota_Entrada_DE_PARA_Produtos_V2_Novo): the
// second-generation import form, for an NF-e of layout 3.10 and for the CT-e layouts that the
// callers send to neither of the other generations (read through the CT-e 2.00 binding). Every
// rule slot of the frame is filled here; the bodies shared with generation 1 are named by their
// "Comum" building blocks.

#include <memory>
#include <string>
#include <vector>

#include "src/xml_import/QuadroGeracoesAntigas.h"

class TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo : public TQuadroGeracoesAntigas {
public:
    explicit TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo(TComponent* AOwner);
    ~TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo() override;

    // ---- opening and load: the NF-e 3.10 binding (a CT-e through the 2.00 one); no advance
    // titles; a CT-e's NF and NF-e from infDoc; a CT-e's one title for its fat
    void ExecutaWS(const std::string& sEspecie) override;
    std::shared_ptr<procNFe_v310::IXMLTNfeProc> DocXML310;
    void CarregaDadosNotaFiscal() override;
    void CarregaTitulos(const IXMLNodePtr& inf, bool nfe) override { CarregaTitulosComum(inf, nfe); }
    void CarregaDocumentosReferenciados(const IXMLNodePtr& infCte) override { CarregaDocumentosReferenciadosComum(infCte); }
    std::string DataEmissaoXML(const IXMLNodePtr& infNFe) override;
    IXMLNodePtr NoDocumentosReferenciados(const IXMLNodePtr& infCte) override;
    bool TitulosDasDuplicatasCTe() const override { return false; }
    // ---- taxes read: this generation's readers (retornaICMS ...)
    void LeImpostosItemNFe(int Indice, TTextosImpostoItem& T) override;
    void LeImpostosCTe(TTextosImpostoItem& T) override;
    // ---- mapping: an NF-e line with the document's taxes (PIS/COFINS included) and its xPed;
    // a CT-e's components one row each, by their learned parameters; the entry-tax rules
    void MapeiaItensNFe(double Categoria) override;
    void MapeiaItemCTe(double Categoria) override;
    bool UsaRegrasImpostoEntrada() const override { return true; }
    void FalhaRegraImposto(const std::string& Prefixo, const std::string& Aviso, const std::string& Erro) override {
        FalhaRegraImpostoComum(Prefixo, Aviso, Erro);
    }
    void gravaParametrosCte() override { GravaParametroCteDoItem(); }
    // ---- look-ups and field rules
    std::string MontaPesquisa(int Tipo) override { return MontaPesquisaComum(Tipo); }
    std::string PesquisaCfopRegra() override;
    bool PesquisaCfopExcecaoUf() override { return false; }
    void rxmDataProdutoChange() override { MaterialDaLinha(); }
    // A column without a button edit: never typed in.
    bool EditaAplicacaoDireta(int) const override { return false; }
    void RxMemoryDataCfopParaValidate(TField* Sender) override { RxMemoryDataCfopParaValidateComum(Sender); }
    void RxMemoryDataIcmsParaValidate(TField* Sender) override { RxMemoryDataIcmsParaValidateComum(Sender); }
    void RxMemoryDataIpiParaValidate(TField* Sender) override { RxMemoryDataIpiParaValidateComum(Sender); }
    void RxMemoryDataIpiParaChange(TField* Sender) override { RxMemoryDataIpiParaChangeComum(Sender); }
    void RxMemoryDataCofinsParaValidate(TField* Sender) override { RxMemoryDataCofinsParaValidateComum(Sender); }
    void RxMTitulosfornecedorChange(TField* Sender) override { RxMTitulosfornecedorChangeComum(Sender); }
    // The category's exit, then the notice and the automatic entry-tax switch.
    void edt_CategoriaEntradaExit(TObject* Sender) override;
    void CategoriaAplicada() override;
    // ---- purchase orders: picked by their number, the cost in four rounded terms
    void b_add_ordemClick(TObject* Sender) override { b_add_ordemClickComum(Sender); }
    void AtualizaListaOrdemCompra() override { ListaOrdensNoMemo(); }
    void RateiaCustoOrdemCompra(double Material) override { RateiaCustoOrdemCompraComum(Material); }
    double ValorRateadoOrdemCompra(TDataSet* Item, double r, double Base) override {
        return ValorRateadoOrdemCompraComum(Item, r, Base);
    }
    void RxMDistribuicaoCustoCodigoContaContabilChange(TField* Sender) override {
        RxMDistribuicaoCustoCodigoContaContabilChangeComum(Sender);
    }
    void RxMDistribuicaoCustoCodigoObjetoCustoChange(TField* Sender) override {
        RxMDistribuicaoCustoCodigoObjetoCustoChangeComum(Sender);
    }

    // The order references (xPed) the mapping read of the items.
    std::vector<std::string> OrdensDocumento;

protected:
    // ---- the save: refusals opened by " - "; only the dates and the category before the
    // transaction; the orders' (and the batch's) cost lines; the company's default species
    std::string PrefixoRecusa() const override { return " - "; }
    void ChecaAntesDaGravacao() override { ChecaDatasECategoria(); }
    void GeraLinhasCusto() override;
    void ChecaItens() override;
    // Direct-application products: the cost lines must add up to the rows' net value.
    void ChecaDistribuicao() override;
    void ChecaTitulos() override { ChecaTitulosComum(); }
    std::string BuscaEntidade() override { return BuscaEntidadeComum(); }
    void ValoresServicoEProdutos(double& Servico, double& Produtos) override { ValoresServicoEProdutosComum(Servico, Produtos); }
    double ValorIPICabecalho() override;
    // The header's columns of its Part: the freight's cities besides the common ones.
    double GravaCabecalho(const std::string& Cliente) override { return GravaCabecalhoComum(Cliente, CidadesFrete()); }
    void AgrupaItensNota() override { AgrupaItensNotaComum(); }
    void GravaItens(double Chave) override { GravaItensComum(Chave); }
    void GravaVinculosCategoria(double) override {}
    // The referenced documents leave the invoice's kind of related documents as it is.
    void GravaTipoDocumentosRelacionados(double, const std::string&) override {}
    void AtualizaCaixasTransferencia(double Chave) override { AtualizaQuantidadeCaixas(Chave); }
    Variant EspecieTitulo() override { return EspeciePadraoEmpresa(); }
    void ConcluiImportacao(double Chave, TObject* Sender) override;
    [[noreturn]] void FalhaImportacao(const Exception& E) override;

    // ---- the item rules of the grouping and the item rows
    void ChecaQuantidadeGrupo(const TLinhaGrade& Primeira) override;
    void PreencheItemAgrupado(const std::vector<TLinhaGrade>& Grupo) override;
    std::string UnidadeEntradaItem() override;  // the stock unit
    double QuantidadeNaUnidadeItem(const std::string& Unidade, double Convertida, double Quantidade, double Material) override {
        return retornaQtd(Unidade, Convertida, Quantidade, Material);
    }
    double ValorIPIComCredito(double ValorIPI) override { return ValorIPI; }
    // A CT-e's ICMS and IPI bases are the document's total, its PIS/COFINS bases never filled.
    bool BasesDoCTePeloTotal() const override { return true; }
    void BasesPisCofins(double& Pis, double& Cofins, double BaseCompleta) override;
    bool RecalculaValoresPelaAliquota() const override { return true; }
    double BaseRestante(double Base, double) override { return Base; }
    void AposGravarItens(double) override {}
    bool CustoUnitarioBruto() const override { return false; }
};

extern TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo* F_Nota_Entrada_DE_PARA_Produtos_V2_Novo;
