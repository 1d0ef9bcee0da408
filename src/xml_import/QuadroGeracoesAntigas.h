#pragma once
// TQuadroGeracoesAntigas: what the generation-1 and generation-2 import forms share on the import
// frame, as building blocks their own rule slots name: the header's list of attached orders, the
// DANFE preview, retornaQtd, the refusal boxes of the save and of the grid, and the bodies ending
// in "Comum" (the load without advance titles, the grid rules of the company codes, the orders
// picked by their number with their cost in four rounded terms, the title and entity checks, the
// grouping of rows into items and the item rows decided from the "Para" situations, the
// hand-off). It fills no slot: each generation states every rule in its own file.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "src/xml_bindings/procNFe_v310/procNFe_v310.h"
#include "src/xml_import/QuadroImportacaoXml.h"

class TQuadroGeracoesAntigas : public TQuadroImportacaoXml {
public:
    explicit TQuadroGeracoesAntigas(TComponent* AOwner);
    ~TQuadroGeracoesAntigas() override;


    // Set by the item writes whenever an item credits a tax: its unit cost then changes.
    bool geraCustoMedio = false;
    // With geraCustoMedio: every item of the new invoice costed again against the list's row of
    // that invoice (the list is put on it when it stands elsewhere), and its unit cost stored.
    void atualizaDadosCustoMedioUnitario(double Chave);

    // "&DANFE": the manager service names where the document's PDF is; it is fetched as data
    // over HTTPS, kept only when it is a PDF, saved under the key and opened. Shared by
    // generation 1.
    void btnPreviewClick(TObject* Sender);

    // The quantity written in the item's unit (QUANTIDADE_UND): the purchase conversion factor of
    // the material and unit times the document quantity, or, when the category has the user
    // inform the auxiliary quantity (calcula_qtd), the converted quantity as given.
    double retornaQtd(const std::string& Unidade, double QuantidadeConvertida, double Quantidade, double Material);

    // The tax-group readers of the 3.10 layout: the shared readers, less what generation 2
    // never reads. The ICMS of an item is the first group with a situation among ICMS00 to
    // ICMS90 and the Simples Nacional groups: ICMSPart and ICMSST are not read (their item gets
    // no situation), nor a base reduction, nor the ST retained before (ICMS60 gives its
    // situation only). Kept from the shared readers: the relieved ICMS of ICMS40 is no value, and
    // ICMSSN500's retained ST stays apart from this document's bases.
    static std::string retornaICMS(const std::shared_ptr<procNFe_v310::IXMLICMS>& ICMS, TTextosImpostoItem& T);
    static std::string retornaIPI(const std::shared_ptr<procNFe_v310::IXMLTIpi>& IPI, TTextosImpostoItem& T);
    static std::string retornaPIS(const std::shared_ptr<procNFe_v310::IXMLPIS>& PIS, TTextosImpostoItem& T);
    static std::string retornaCOFINS(const std::shared_ptr<procNFe_v310::IXMLCOFINS>& COFINS, TTextosImpostoItem& T);
    // A CT-e's ICMS: ICMS45 reads as rate, base and value "0"; ICMS90 has no ST (its pRedBC is
    // the base reduction, its vCred a presumed credit).
    static std::string retornaICMSCTe(const std::shared_ptr<procCTe_v200::IXMLTImp>& ICMS, TTextosImpostoItem& T);

    // The header's list of attached orders (an NF-e only): the disabled memo, one order per line,
    // changed only by the pick and the clear button.
    TLabel* Label2;
    TSpeedButton *B_OrdemCompra, *B_LimpaOC;
    // The issuer's open orders to pick one from (the older generations' dialog); clearing empties the
    // list, and the rows' material data follow.
    void B_OrdemCompraClick(TObject* Sender);
    void B_LimpaOCClick(TObject* Sender);

    // The order list and its buttons show for an NF-e, the referenced documents for a CT-e,
    // whose item grid is 135 high.
    void CarregaDadosNotaFiscalComum();
    // The category's exit: its description; the first category above 0 is checked (one that
    // does not exist, or that the user may not use, is refused in a box, the edit keeping the
    // focus), applied and mapped; every category above 0 makes the CT-e's titles again. Nothing
    // else of the form changes: the side lists stay as they are.
    void edt_CategoriaEntradaExitComum(TObject* Sender);
    // Just after the first category is mapped (generation 2 lists the document's orders).
    virtual void CategoriaAplicada() = 0;

protected:
    // A new grid row with the supplier's side of an NF-e line (det): its number, code, name,
    // quantity, unit, unit price, value and CFOP.
    void LinhaFornecedorNFe(const IXMLNodePtr& det);
    // The row's own material learned for the supplier's code, or its material columns emptied;
    // whether there was one (IdClassificacaoFiscal follows it).
    bool MaterialAprendido(const std::string& CodigoFornecedor);
    // ---- the save's shared steps
    // A refusal of the save: the box opened by the prefix (the text itself in the unattended
    // batch), then the silent abort.
    [[noreturn]] void RecusaGravacao(const std::string& Texto, const std::string& Titulo, int Icone);
    [[noreturn]] void RecusaGravacaoTexto(const std::string& Texto, const std::string& Titulo, int Icone);
    // The titles must add up to the document's total, to the cent (generation 2's check).
    void ChecaTitulosComum();
    std::string BuscaEntidadeComum();
    // The titles' local company: the user's local collection company, else the finance
    // parameters' local company of the titles to pay, else the company itself.
    Variant EmpresaLocalTitulos() override;
    // The error box (after the rollback), then the silent abort.
    [[noreturn]] void RecusaFornecedorInativo() override;
    // The header with the generation's own columns (generation 2 the freight's cities).
    double GravaCabecalhoComum(const std::string& Cliente, const importacao_xml::sql::TValores& Proprias);
    // A CT-e writes its service value (an empty one fails the save) and no products; an NF-e
    // its products and no service, whatever the category.
    void ValoresServicoEProdutosComum(double& Servico, double& Produtos);

    // One work row per product run: the run's rows as the grouping reads them.
    struct TLinhaGrade {
        std::vector<std::pair<std::string, Variant>> campos;
        bool marcada = false;  // AgruparMaterial: its quantity is not added to the item's
        Variant Valor(const std::string& Campo) const;
        double Num(const std::string& Campo) const;
        std::string Txt(const std::string& Campo) const;
    };
    void AgrupaItensNotaComum();
    // The run's quantity check (complement invoices pass a quantity of 0).
    virtual void ChecaQuantidadeGrupo(const TLinhaGrade& Primeira) = 0;
    // The work row's values from its run (RxMemoryDataAux in append).
    virtual void PreencheItemAgrupado(const std::vector<TLinhaGrade>& Grupo) = 0;
    void GravaItensComum(double Chave);
    // The item rules generation 1 states otherwise.
    virtual std::string UnidadeEntradaItem() = 0;  // UNIDADE_ENTRADA
    virtual double QuantidadeNaUnidadeItem(const std::string& Unidade, double Convertida, double Quantidade, double Material) = 0;
    // VALOR_IPI of an item whose IPI is credited.
    virtual double ValorIPIComCredito(double ValorIPI) = 0;
    // A CT-e's ICMS and IPI bases are the document's total, and its PIS/COFINS bases are never
    // filled in.
    virtual bool BasesDoCTePeloTotal() const = 0;
    // The PIS and COFINS bases, each filled in when it is 0 (the fill-in base given).
    virtual void BasesPisCofins(double& Pis, double& Cofins, double BaseCompleta) = 0;
    // VALOR_PIS_NFE and VALOR_COFINS_NFE recomputed from the rate and the base, not rounded, and
    // VALOR_IPI_NFE so for an item the document gives no IPI amount.
    virtual bool RecalculaValoresPelaAliquota() const = 0;
    // A base still 0 when the row is written (generation 1 writes value less discount).
    virtual double BaseRestante(double Base, double /*ValorMenosDesconto*/) = 0;
    // After the last item (generation 1 has the database make the tax lines).
    virtual void AposGravarItens(double /*Chave*/) = 0;
    // The unit-cost routine the new invoice's items are costed again with: generation 1's twin,
    // on the gross goods value, or the item editor's own.
    virtual bool CustoUnitarioBruto() const = 0;
    void validaUnidadeMedidaItem(const std::string& Unidade);

    // Purchase orders: picked by their document number; the cost in four rounded terms.
    void b_add_ordemClickComum(TObject* Sender);
    double ValorRateadoOrdemCompraComum(TDataSet* Item, double r, double Base);
    // The cost lines of one material from the purchase requests behind the listed orders' items:
    // one line per account and cost object with its share of the material's ordered value; an
    // item without a request gives account 0, which the account rule refuses.
    void RateiaCustoOrdemCompraComum(double Material);
    // A cost line's account (0 included: no account is 0) and cost object must exist; each
    // refusal in the box of the distribution.
    void RxMDistribuicaoCustoCodigoContaContabilChangeComum(TField* Sender);
    void RxMDistribuicaoCustoCodigoObjetoCustoChangeComum(TField* Sender);

    // ---- the load (_Carrega)
    // The document's installments only: no advance title is offered.
    void CarregaTitulosComum(const IXMLNodePtr& inf, bool nfe);
    // The NF (model 01 "NF", 04 "NFP") and NF-e a CT-e carries, in that order; an NF-e key is
    // looked up among the company's e-documents (Q_BuscaNfe) for its date, series and number.
    void CarregaDocumentosReferenciadosComum(const IXMLNodePtr& infCte);
    // A title's supplier code that no supplier holds (0 included) is refused in the titles' box.
    void RxMTitulosfornecedorChangeComum(TField* Sender);

    // A missing entry-tax rule: its warning, then the error of its look-up (the abort's text
    // after the warning), and the form closes while the mapping goes on over the rest. The
    // unattended batch stops the document instead: saved without the rule's values it would be
    // a wrong invoice reported as imported.
    void FalhaRegraImpostoComum(const std::string& Prefixo, const std::string& Aviso, const std::string& Erro);

    // ---- the item grid's field rules (_Grade)
    // A field rule's refusal: its box (the text itself raised in the unattended batch), then the
    // silent abort of the change.
    [[noreturn]] void RecusaCampo(const std::string& Texto, const std::string& Titulo, int Icone);
    // The entry CFOP against the family of the supplier's (5, 6, 7 call for 1, 2, 3), for either
    // kind of document: the refusal's text, empty when the row passes.
    std::string validaCFOPEntrada();
    // The issuer's supplier code by its CNPJ (0 when it is no supplier).
    double FornecedorEmitente();
    // The entry CFOPs the row may take: the family's, or those of the type ("DE"/"FE") that the
    // supplier's state against the company's gives (bound as :FORNECEDOR and :EMPRESA).
    std::string SQLCfopEntrada();
    // Kind 0, the company's product: the listed orders' active materials before every active one.
    std::string MontaPesquisaComum(int Tipo);
    void RxMemoryDataCfopParaValidateComum(TField* Sender);
    // A situation code the statement (bound by Parametro) does not find is refused, while the load
    // has finished and the code is not empty.
    void ConfereSituacao(TField* Campo, const char* Sql, const char* Parametro, const std::string& Texto, const std::string& Titulo);
    void RxMemoryDataIcmsParaValidateComum(TField* Sender);
    void RxMemoryDataIpiParaValidateComum(TField* Sender);
    void RxMemoryDataIpiParaChangeComum(TField* Sender);
    // Only the situation's existence: the PIS and COFINS rates stay the document's.
    void RxMemoryDataCofinsParaValidateComum(TField* Sender);

    // The hand-off after the commit: the XML stored, the list on the new invoice, the message and
    // the editor (neither in the unattended batch), then the form closes.
    void EntregaNotaImportada(double Chave, const std::string& Mensagem);
};


// Where the DANFE's PDF is fetched from: the CA bundle its servers are checked against (empty:
// the system's). Set by the host from its settings, and by tests.
struct TConfiguracaoDANFE {
    std::string ArquivoCA;
};
TConfiguracaoDANFE& ConfiguracaoDANFE();
