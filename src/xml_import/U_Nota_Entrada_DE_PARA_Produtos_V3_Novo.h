#pragma once
// TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo (global F_Nota_Entrada_DE_PARA_Produtos_V3_Novo): the
// third-generation import form, for an NF-e 4.00 or a CT-e 3.00/4.00, on the import frame. Its
// rules fill every slot of the frame; their bodies are in this generation's own files
// (U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.cpp and its _Salvar), never in the frame's.

#include "src/xml_import/QuadroImportacaoXml.h"

class TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo : public TQuadroImportacaoXml {
public:
    explicit TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo(TComponent* AOwner);
    ~TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo() override;

    // ---- opening and load: the NF-e 4.00 and CT-e 3.00 bindings, advance titles, the NF-e keys
    // of a CT-e's infDoc checked against the company's invoices
    void ExecutaWS(const std::string& sEspecie) override;
    void CarregaDadosNotaFiscal() override;
    void CarregaTitulos(const IXMLNodePtr& inf, bool nfe) override;
    void CarregaDocumentosReferenciados(const IXMLNodePtr& infCte) override;
    std::string DataEmissaoXML(const IXMLNodePtr& infNFe) override;
    IXMLNodePtr NoDocumentosReferenciados(const IXMLNodePtr& infCte) override;
    bool TitulosDasDuplicatasCTe() const override { return true; }
    // ---- taxes read: the shared 4.00 readers (ST retained and FCP apart)
    void LeImpostosItemNFe(int Indice, TTextosImpostoItem& T) override;
    void LeImpostosCTe(TTextosImpostoItem& T) override;
    // ---- mapping: learned products, category tables, default PIS/COFINS rates, the automatic
    // entry-tax rules; a CT-e as one "FRETE" row
    void MapeiaItensNFe(double Categoria) override;
    void MapeiaItemCTe(double Categoria) override;
    bool UsaRegrasImpostoEntrada() const override { return true; }
    void FalhaRegraImposto(const std::string& Prefixo, const std::string& Aviso, const std::string& Erro) override;
    void gravaParametrosCte() override;
    // ---- look-ups and field rules
    std::string MontaPesquisa(int Tipo) override;
    std::string PesquisaCfopRegra() override;
    bool PesquisaCfopExcecaoUf() override;
    void rxmDataProdutoChange() override;
    // Typed in only while the row is not of direct application.
    bool EditaAplicacaoDireta(int Direta) const override { return Direta == 0; }
    void RxMemoryDataCfopParaValidate(TField* Sender) override;
    void RxMemoryDataIcmsParaValidate(TField* Sender) override;
    void RxMemoryDataIpiParaValidate(TField* Sender) override;
    void RxMemoryDataIpiParaChange(TField* Sender) override;
    void RxMemoryDataCofinsParaValidate(TField* Sender) override;
    void RxMTitulosfornecedorChange(TField* Sender) override;
    void edt_CategoriaEntradaExit(TObject* Sender) override;
    // ---- purchase orders and their costs
    void b_add_ordemClick(TObject* Sender) override;
    void AtualizaListaOrdemCompra() override;
    void RateiaCustoOrdemCompra(double Material) override;
    double ValorRateadoOrdemCompra(TDataSet* Item, double r, double Base) override;
    void RxMDistribuicaoCustoCodigoContaContabilChange(TField* Sender) override;
    void RxMDistribuicaoCustoCodigoObjetoCustoChange(TField* Sender) override;

protected:
    // ---- the save: the category's requirements, the documents a CT-e carries entered first,
    // the freight's and the batch's cost lines, the titles' species by the user's right
    std::string PrefixoRecusa() const override { return ""; }
    void ChecaAntesDaGravacao() override;
    void GeraLinhasCusto() override;
    void ChecaItens() override;
    void ChecaDistribuicao() override;
    void ChecaTitulos() override;
    std::string BuscaEntidade() override;
    void ValoresServicoEProdutos(double& Servico, double& Produtos) override;
    double ValorIPICabecalho() override;
    double GravaCabecalho(const std::string& Cliente) override;
    void AgrupaItensNota() override;
    void GravaItens(double Chave) override;
    void GravaVinculosCategoria(double Chave) override;
    // The last key found among the company's e-documents gives the invoice's kind.
    void GravaTipoDocumentosRelacionados(double Chave, const std::string& Tipo) override;
    void AtualizaCaixasTransferencia(double Chave) override;
    Variant EspecieTitulo() override;
    // The user's local collection company, else the company itself.
    Variant EmpresaLocalTitulos() override;
    [[noreturn]] void RecusaFornecedorInativo() override;
    void ConcluiImportacao(double Chave, TObject* Sender) override;
    [[noreturn]] void FalhaImportacao(const Exception& E) override;
};

extern TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo* F_Nota_Entrada_DE_PARA_Produtos_V3_Novo;
