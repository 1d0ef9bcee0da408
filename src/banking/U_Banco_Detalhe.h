// TF_Banco_Detalhe: the editor of one bank of F_Banco (identity, supplier-payment files, cheque
// positions, bar-code types, statement histories, financial products).
#pragma once

#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"
#include "src/core/C_DetailGrid2.h"

class TF_TipoCodBar;
class TF_Banco_Detalhe_Extrato_Bancario;

class TF_Banco_Detalhe : public TF_DetailGrid2 {
public:
    TF_Banco_Detalhe(TComponent* AOwner, TDataSource* DS_Banco);
    ~TF_Banco_Detalhe() override;

    TDataSource* DS_Banco;
    TDBEdit* DBEdit_Codigo;
    TDBEdit* DBEdit_Nome;
    TDBEdit* DBEdit_HomePage;
    TDBCheckBox* DBCheckBox_Correspondente;
    TPageControl* PageControl1;
    TTabSheet* TS_PagamentoEletronico;
    TTabSheet* TS_Cheque;
    TTabSheet* TS_TipoCodBar;
    TTabSheet* TS_Extrato;
    TTabSheet* TS_Produtos;
    // Pagamento Eletrônico
    TDBEdit* DBEdit_ISPB;
    TDBEdit* DBEdit_Remessa;
    TDBEdit* DBEdit_Retorno;
    TDBComboBox* DBComboBox_Leiaute;
    TDBEdit* DBEdit_VersaoArquivo;
    TDBEdit* DBEdit_VersaoLote;
    TDBEdit* DBEdit_Densidade;
    TDBEdit* DBEdit_NumeroInicial;
    // Cheque
    TDBEdit* DBEdit_QtdCheques;
    TDBEdit* DBEdit_QtdLinhas;
    TDBEdit* DBEdit_Largura;
    TDBEdit* DBEdit_DigitoImpressora;
    TButton* b_valor;
    TButton* b_extenso1;
    TButton* b_extenso2;
    TButton* b_nominal;
    TButton* b_cidade;
    TButton* b_ano;
    TButton* btVencimento;
    // Tipos de Códigos de Barra
    TQuery* Q_TipoCodBar;
    TDataSource* DS_TipoCodBar;
    TDBGrid* DBGrid_TipoCodBar;
    TButton* bt_AdicionaTpCodBar;
    TButton* bt_ModificaTpCodBar;
    TButton* bt_ExcluirTpCodBar;
    TButton* b_copiaTpCodBar;
    TPopupMenu* PopupMenu_TipoCodBar;
    // Extrato Bancário
    TQuery* Q_HistConcBanco;
    TDataSource* DS_HistConcBanco;
    TDBGrid* DBGrid_Extrato;
    TButton* b_adiciona;
    TButton* b_modifica;
    TButton* b_exclui;
    TPopupMenu* PopupMenu_Extrato;
    // Produtos Financeiros
    TQuery* Q_ProdutoFinanceiro;
    TDataSource* DS_ProdutoFinanceiro;
    TDBGrid* DBGrid_Produto;
    TButton* b_AdicionaProduto;
    TButton* b_ExcluiProduto;

    TF_TipoCodBar* F_TipoCodBar = nullptr;
    TF_Banco_Detalhe_Extrato_Bancario* F_Banco_Detalhe_Extrato_Bancario = nullptr;

    void FormShow(TObject* Sender) override;
    void DBEdit_CodigoExit(TObject* Sender);
    void DBEdit_ISPBKeyPress(TObject* Sender, char32_t& Key);
    // Saves a bank being inserted or edited and puts it back in edit (sub-records need it stored).
    void GravaBancoAntesDeFilho();
    void b_adicionaClick(TObject* Sender);
    void b_modificaClick(TObject* Sender);
    void b_excluiClick(TObject* Sender);
    void bt_AdicionaTpCodBarClick(TObject* Sender);
    void bt_ModificaTpCodBarClick(TObject* Sender);
    void bt_ExcluirTpCodBarClick(TObject* Sender);
    void b_copiaTpCodBarClick(TObject* Sender);
    void b_AdicionaProdutoClick(TObject* Sender);
    void b_ExcluiProdutoClick(TObject* Sender);
    void b_valorClick(TObject* Sender);
    void b_extenso1Click(TObject* Sender);
    void b_extenso2Click(TObject* Sender);
    void b_nominalClick(TObject* Sender);
    void b_cidadeClick(TObject* Sender);
    void b_anoClick(TObject* Sender);
    void btVencimentoClick(TObject* Sender);

    // True when an account of this bank (or the correspondent account of one) is homologated.
    static bool BancoPossuiContaHomologada(const Variant& CodigoBanco);
    void LiberaIdentificacaoBanco(bool Libera);
    // Rows of the bank's types whose CODIGO_BARRA_PADRAO is 1 are shown in blue.
    TColor CorTipoCodBar(bool Selecionada) const;

private:
    void AbreListas();
    template <class D>
    void MostraDialogoCheque();
};

extern TF_Banco_Detalhe* F_Banco_Detalhe;
