#pragma once
// TF_Nota_Entrada_DE_PARA_Produtos (global F_Nota_Entrada_DE_PARA_Produtos): the first-generation
// import form, for an NF-e of layout 2.00 and a CT-e of layout 1.04.
//
// Every rule slot of the frame is filled here: the NF-e 2.00 and CT-e 1.04 bindings; the emission
// date of an NF-e 2.00 in ide/dEmi; a CT-e's NF-e keys under rem; no automatic entry-tax rules;
// its own mapping (an NF-e line with the document's rates, a CT-e's components one row each); its
// grid rules (entry CFOPs of the supplier's state, existence checks only, a blocked material
// refused with a box, the material's own unit), its look-ups and the orders as the header's list;
// the save's refusals without the " - " opening, its row and title checks, its grouping and item
// rules; the CT-e parameter learned from the item's own component; a failed save passes its error
// unchanged; the end of a committed save (its own messages, the front-end's key field cleared, no
// editor). What it shares with generation 2 it names through the "Comum" building blocks.

#include <memory>
#include <string>

#include "platform/ui/ComCtrls.h"
#include "src/xml_bindings/procCTe_v104/procCTe_v104.h"
#include "src/xml_bindings/procNFe_v200/procNFe_v200.h"
#include "src/xml_import/QuadroGeracoesAntigas.h"

class TF_Nota_Entrada_DE_PARA_Produtos : public TQuadroGeracoesAntigas {
public:
    explicit TF_Nota_Entrada_DE_PARA_Produtos(TComponent* AOwner);
    ~TF_Nota_Entrada_DE_PARA_Produtos() override;

    // "NFE" binds an NF-e 2.00, anything else a CT-e 1.04.
    void ExecutaWS(const std::string& sEspecie) override;

    std::string ChaveNFe;  // the key text the front-end was given (not read by the form)

    // The item grid and the listed orders' items on two tabs (the orders' tab for an NF-e only).
    TPageControl* pgcItens;
    TTabSheet *tabItensNota, *tabItensCompra;
    TcxGrid* grdItensCompra;
    TcxGridDBTableView* grdItensCompraView;
    TQuery* qryItensCompra;
    TDataSource* dsItensCompra;
    // The listed orders in key list 0 and their items reopened.
    void AtualizaItensCompra();
    std::shared_ptr<procNFe_v200::IXMLTNfeProc> DocXML200;
    std::shared_ptr<procCTe_v104::IXMLCteProc> DocXMLCTe104;


    // The look-ups of this form, kinds 0 to 7 (empty: nothing chosen, or no such kind), all in one
    // word-search dialog with the result in field 1 and the search on field 2.
    std::string Pesquisa(int Tipo);
    std::string AbrePesquisa(const std::string& SQL);
    std::string MontaPesquisa(int Tipo) override;

    // Per kind of document: the item tabs' height, the orders and DANFE controls of an NF-e, the
    // titles' buttons and referenced documents of a CT-e.
    void FormShow(TObject* Sender) override;
    // The row's material: name and its own unit, warehouse and direct application, the factor of
    // the supplier's unit; a missing or blocked material is refused with a box.
    void rxmDataProdutoChange() override;
    // The user may always correct the row's direct application.
    bool EditaAplicacaoDireta(int) const override { return true; }
    // The entry CFOPs of the supplier's state only (no family rule, no transport exception).
    void ValidaCfopPara(TField* Sender);
    // A PIS/COFINS situation must exist for entries; the rates stay the document's.
    void ValidaCofinsPara(TField* Sender);
    // A title's supplier: its name, or a box when it does not exist.
    void FornecedorTituloMuda(TField* Sender);

    // The mapping by entry category: an NF-e's lines with the document's rates and amounts and
    // the PIS situation shown in the PIS/COFINS column; a CT-e's components one row each, looked
    // up by their names among the learned CT-e parameters.
    void MapeiaItensNFe(double Categoria) override;
    void MapeiaItemCTe(double Categoria) override;
    // A CT-e of several components learns the parameter of the component whose row the item
    // being written came from (its first row), not of whichever row the grid was left on.
    void gravaParametrosCte() override;
    // The slots named through the shared building blocks.
    // The load ends with the focus on the emission date (else the entry date).
    void CarregaDadosNotaFiscal() override;
    void CarregaTitulos(const IXMLNodePtr& inf, bool nfe) override { CarregaTitulosComum(inf, nfe); }
    void CarregaDocumentosReferenciados(const IXMLNodePtr& infCte) override { CarregaDocumentosReferenciadosComum(infCte); }
    bool TitulosDasDuplicatasCTe() const override { return false; }
    void FalhaRegraImposto(const std::string& Prefixo, const std::string& Aviso, const std::string& Erro) override {
        FalhaRegraImpostoComum(Prefixo, Aviso, Erro);
    }
    bool PesquisaCfopExcecaoUf() override { return false; }
    void RxMemoryDataCfopParaValidate(TField* Sender) override { RxMemoryDataCfopParaValidateComum(Sender); }
    void RxMemoryDataIcmsParaValidate(TField* Sender) override { RxMemoryDataIcmsParaValidateComum(Sender); }
    void RxMemoryDataIpiParaValidate(TField* Sender) override { RxMemoryDataIpiParaValidateComum(Sender); }
    void RxMemoryDataIpiParaChange(TField* Sender) override { RxMemoryDataIpiParaChangeComum(Sender); }
    void RxMemoryDataCofinsParaValidate(TField* Sender) override { RxMemoryDataCofinsParaValidateComum(Sender); }
    void RxMTitulosfornecedorChange(TField* Sender) override { RxMTitulosfornecedorChangeComum(Sender); }
    void edt_CategoriaEntradaExit(TObject* Sender) override { edt_CategoriaEntradaExitComum(Sender); }
    void CategoriaAplicada() override {}
    void b_add_ordemClick(TObject* Sender) override { b_add_ordemClickComum(Sender); }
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
    // "DE" when the supplier is of the company's state, else "FE".
    std::string TipoNaturezaEntrada();

protected:
    void AtualizaListaOrdemCompra() override;
    // Its CFOP look-up has no family rule: always the entry CFOPs of the supplier's state.
    std::string PesquisaCfopRegra() override { return {}; }
    void LeImpostosItemNFe(int Indice, TTextosImpostoItem& T) override;
    void LeImpostosCTe(TTextosImpostoItem& T) override;
    std::string DataEmissaoXML(const IXMLNodePtr& infNFe) override;
    IXMLNodePtr NoDocumentosReferenciados(const IXMLNodePtr& infCte) override;
    void ConcluiImportacao(double Chave, TObject* Sender) override;
    [[noreturn]] void FalhaImportacao(const Exception& E) override;

    // ---- where its save differs from generation 2
    bool UsaRegrasImpostoEntrada() const override { return false; }
    std::string PrefixoRecusa() const override { return ""; }
    // Only the dates and the category before the transaction; the listed orders' cost lines.
    void ChecaAntesDaGravacao() override { ChecaDatasECategoria(); }
    void GeraLinhasCusto() override { RateiaCustoItensOrdemCompra(); }
    // The titles against the document's total, to the cent.
    void ChecaTitulos() override;
    std::string BuscaEntidade() override { return BuscaEntidadeComum(); }
    void ValoresServicoEProdutos(double& Servico, double& Produtos) override { ValoresServicoEProdutosComum(Servico, Produtos); }
    void AgrupaItensNota() override { AgrupaItensNotaComum(); }
    void GravaItens(double Chave) override { GravaItensComum(Chave); }
    void GravaVinculosCategoria(double) override {}
    // The referenced documents leave the invoice's kind of related documents as it is, and the
    // save ends without the transfer orders' box quantities.
    void GravaTipoDocumentosRelacionados(double, const std::string&) override {}
    void AtualizaCaixasTransferencia(double) override {}
    // The company's default species, whatever the user's rights.
    Variant EspecieTitulo() override { return EspeciePadraoEmpresa(); }
    // Every row, ticked or not, must have its five Para fields (no CFOP direction rule).
    void ChecaItens() override;
    // No distribution check: the direct items' cost lines come from the listed orders.
    void ChecaDistribuicao() override {}
    // The header's IPI is the document's total IPI (GValorIPI; 0 for a CT-e).
    double ValorIPICabecalho() override;
    // Only the common columns: no freight cities, transport modality, contract or FCP.
    double GravaCabecalho(const std::string& Cliente) override { return GravaCabecalhoComum(Cliente, {}); }
    // A quantity with no value is refused even on a complement invoice.
    void ChecaQuantidadeGrupo(const TLinhaGrade& Primeira) override;
    // The item takes codes, units and rates from the run's first row and sums its amounts.
    void PreencheItemAgrupado(const std::vector<TLinhaGrade>& Grupo) override;
    std::string UnidadeEntradaItem() override;  // the material's unit
    double QuantidadeNaUnidadeItem(const std::string&, double Convertida, double, double) override { return Convertida; }
    double ValorIPIComCredito(double) override { return 0; }
    bool BasesDoCTePeloTotal() const override { return false; }
    // A missing PIS base is filled in and the COFINS base takes it.
    void BasesPisCofins(double& Pis, double& Cofins, double BaseCompleta) override;
    bool RecalculaValoresPelaAliquota() const override { return false; }
    // Any base still 0 is the value less discount.
    double BaseRestante(double Base, double ValorMenosDesconto) override { return Base == 0 ? ValorMenosDesconto : Base; }
    // The database makes the invoice's tax lines from its items.
    void AposGravarItens(double Chave) override;
    // The twin unit-cost routine: the goods value gross of the line discount.
    bool CustoUnitarioBruto() const override { return true; }
};

extern TF_Nota_Entrada_DE_PARA_Produtos* F_Nota_Entrada_DE_PARA_Produtos;
