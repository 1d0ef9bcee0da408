#pragma once
// The documents an inbound invoice references (tab "Documentos Relacionados"): the editor's
// q_DocumentosRelacionados over every kind of reference, add, modify and delete, the defaults
// and the rules of a reference before it is stored (typed note look-up, duplicates, loads,
// freight documents, manual apportionment, producer invoices typed by hand), and the dialog of
// one reference with a tab per kind.

#include <string>
#include <vector>

#include "platform/data/DBTables.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"
#include "src/core/C_DetailGrid2.h"

class TF_Nota_Entrada_Detalhe_Novo;
class TDocumentosNotaEntrada;

enum TTipo_Nota { tn_Entrada, tn_Saida };

// Searches of the reference dialogs: customers and suppliers with inbound invoices (CNPJ in
// column 2), the supplier's loads, the inbound invoices the invoice may reference (key in
// column 5), the outbound invoices of a load or of the supplier (key in column 6).
std::string SqlPesquisaCnpjNotas();
std::string SqlPesquisaRomaneios(double Fornecedor);
std::string SqlPesquisaNotasEntrada(double Nota, const std::string& Cnpj);
std::string SqlPesquisaNotasSaida(double Nota, double Fornecedor, const std::string& Romaneio);
// Both reference dialogs: a page of their page control, and a search button F3 in its field presses.
TTabSheet* AbaDocumentos(TComponent* Dono, TPageControl* Paginas, const std::string& Nome, const std::string& Legenda);
TSpeedButton* BotaoPesquisaF3(TComponent* Dono, TWinControl* Pai, const std::string& Nome, TWinControl* Campo);

class TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo : public TF_DetailGrid2 {
public:
    TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo(TComponent* AOwner, TDocumentosNotaEntrada& Documentos);
    ~TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo() override;
    TDocumentosNotaEntrada& D;
    TPageControl* pc_Notas;
    TTabSheet* ts_nota_entrada;
    TTabSheet* ts_nota_saida;
    TTabSheet* TabNFP;
    TTabSheet* TabNP;
    TTabSheet* TabCTe;
    // Nota Entrada
    TDBEdit* edtCNPJ;
    TSpeedButton* b_cnpj;
    TLabel* lblNomeEntrada;
    TDBEdit* edtNumeroEntrada;
    TSpeedButton* b_nota_entrada;
    TDBEdit* DBEditValorRateio;
    TLabel* lblValorRateio;
    // Nota Saída
    TDBEdit* edtRomaneio;
    TSpeedButton* b_romaneio;
    TDBEdit* edtNumeroSaida;
    TSpeedButton* b_nota_saida;
    TLabel* lblNomeSaida;
    // Recebimento de Gado
    TDBEdit* edtFornecedorRG;
    TSpeedButton* b_fornecedorRG;
    TDBEdit* edtNFP;
    TSpeedButton* b_nfp;
    TDBEdit* edtRecebimento;
    TSpeedButton* b_recebimento;
    // Nota Fiscal Produtor
    TDBEdit* edtPecuarista;
    TSpeedButton* b_pecuarista;
    TDBEdit* edtPropriedade;
    TSpeedButton* b_propriedadeNP;
    TComboBox* cbModeloNP;
    TDBEdit* edtNumeroNP;
    TDBEdit* edtSerieNP;
    TDBDateEdit* edtDataNP;
    TDBEdit* edtChaveNP;
    // CT-e
    TDBEdit* edtNumeroCTe;
    TSpeedButton* b_cte;

    Variant nota_entrada_relacionada, nota_saida_relacionada, result;
    std::string seq_anterior, cgc_anterior, rom_anterior, cte_anterior;
    double vPecuaristaOld = 0;
    bool saidaPelaPesquisa = false;

    void FormShow(TObject* Sender) override;
    void B_GravaClick(TObject* Sender) override;
    void pc_NotasChange(TObject* Sender);
    void edtCNPJExit(TObject* Sender);
    void edtNumeroEntradaExit(TObject* Sender);
    void edtRomaneioExit(TObject* Sender);
    void edtNumeroSaidaExit(TObject* Sender);
    void edtFornecedorRGExit(TObject* Sender);
    void edtNFPExit(TObject* Sender);
    void edtRecebimentoExit(TObject* Sender);
    void edtPecuaristaExit(TObject* Sender);
    void edtPropriedadeExit(TObject* Sender);
    void cbModeloNPExit(TObject* Sender);
    void edtNumeroCTeExit(TObject* Sender);
    void b_nota_entradaClick(TObject* Sender);
    void b_nota_saidaClick(TObject* Sender);
    void b_cteClick(TObject* Sender);
    void b_cnpjClick(TObject* Sender);
    void b_romaneioClick(TObject* Sender);
    void b_fornecedorRGClick(TObject* Sender);
    void b_nfpClick(TObject* Sender);
    void b_recebimentoClick(TObject* Sender);
    void b_pecuaristaClick(TObject* Sender);
    void b_propriedadeNPClick(TObject* Sender);

private:
    // The search of an edit: the chosen value into its field and its exit run; none clears it.
    void Pesquisa(TDBEdit* Campo, const std::string& Sql, int Coluna);
    void MostraSo(TTabSheet* Aba);
    void LimpaLinha();
    TDataSet* Linha() const { return MainTable; }
};

class TDocumentosNotaEntrada : public TComponent {
public:
    explicit TDocumentosNotaEntrada(TF_Nota_Entrada_Detalhe_Novo& Editor);
    TF_Nota_Entrada_Detalhe_Novo& E;
    TUpdateSQL* UPD_DocumentosRelacionados;
    TQuery* Q_TipoDocRelacionados;     // the kinds of reference: CODIGO, DESCRICAO
    TQuery* Q_InsereNotasRomaneioRef;  // one outbound invoice of a load as a reference
    TDataSource* ds_DocumentosRelacionados;
    TDBGrid* view_DocRelacionados;
    TPopupMenu* PopupMenu13;               // of the grid
    TLabel *lblSomaRateio, *lblSomaFrete;  // its footer sums
    void SomaRodape();
    TPopupMenu* pmDocumentosRelacionados;  // of the buttons' panel
    TMenuItem *MenuItem16, *MenuItem17;
    TSpeedButton* b_addDocumentosRelacionados;
    TSpeedButton* B_modificaRef;
    TSpeedButton* b_delDocumentosRelacionados;
    // The grid's columns that follow the kind of reference: "Valor Frete" for freight references
    // of a freight category with freight closing on billing, "Data Emissão" for CT-e and "Data
    // Entrada" for the others, "Rateio" with the manual apportionment.
    void AjustaColunas();
    // The tab is opened: the company's parameters, the kind locked by references, the columns.
    void AoMudarAba();
    TColumn* Coluna(const std::string& Campo) const;
    // The dialog of the add or modify under way (null otherwise).
    TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo* Dialogo = nullptr;

    void b_addDocumentosRelacionadosClick(TObject* Sender);
    void B_modificaRefClick(TObject* Sender);
    void b_delDocumentosRelacionadosClick(TObject* Sender);
    void dbcomboTipoCloseUp(TObject* Sender);
    void checkRateioManualClick(TObject* Sender);
    void q_DocumentosRelacionadosAfterInsert(TDataSet* DataSet);
    void q_DocumentosRelacionadosBeforePost(TDataSet* DataSet);

    // The key of the typed note (the dialog row's number, series and species); -1 after a
    // refusal that showed its message.
    double sequencial_nota(TTipo_Nota tipo_nota);
    // The same for typed values: number, series, kind, the party's CNPJ (inbound) or the load
    // (outbound), each empty for any.
    double ChaveNota(TTipo_Nota tipo_nota, const std::string& Numero, const std::string& Serie, const std::string& Especie,
                     const std::string& Cnpj, const Variant& Romaneio);
    bool verificaNotaRelacionada(const Variant& nota_relacionada);
    bool verificaNotaRelacionada(const Variant& nota_relacionada, bool Entrada);
    bool verificaRomaneioRelacionado(const Variant& nota_relacionada, const Variant& romaneio);
    double retornaValorPendenteRel();
    void validaValorRateioDocRel();
    // The kind of reference chosen in the combo ("NE", "NS", "RG", "NP", "CT").
    std::string TipoEscolhido() const;
    void AoMostrar();

    // One reference row per available outbound invoice of the load; refused when none is.
    void InsereNotasRomaneio(double Romaneio);

private:
    void Abre(bool Novo);
    void TravaTipo();
    double Nota() const;
    void VerificaNotaFrete(TDataSet* d);
    void VerificaNotaProdutor(TDataSet* d);
    // The code of the kind at that place of the combo (the header's kind outside the list).
    std::string CodigoTipo(int Indice) const;
    void CarregaTipos();
    std::vector<std::string> codigosTipo_;
};
