#pragma once
// The two dialogs of a payable generation: the supplier's advance and contract titles that can
// go into the invoice's due dates, and the client's open receivables to compensate.

#include "platform/data/DBTables.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"
#include "src/core/C_Form.h"

class TF_Nota_Entrada_Detalhe_Titulo_Adiantamento : public TF_Single_Form {
public:
    explicit TF_Nota_Entrada_Detalhe_Titulo_Adiantamento(TComponent* AOwner);
    ~TF_Nota_Entrada_Detalhe_Titulo_Adiantamento() override;

    TQuery* Q_Titulo_Adiantamento;
    TDataSource* DS_Titulo_Adiantamento;
    TDBGrid* DBGrid1;
    TSpeedButton* SpeedButton1;
    // The invoice the selected titles go into.
    double vSequencialNotaEntrada = 0;
    // Reopens the editor's payable list after a link.
    std::function<void()> AtualizaVencimentos;

    // Opens the list for the supplier's CNPJ and the invoice's company.
    void Abre(const Variant& CGCFornecedor, const Variant& CodigoEmpresa);
    void FormShow(TObject* Sender) override;
    void Q_Titulo_AdiantamentoAfterOpen(TDataSet* DataSet);
    void SpeedButton1Click(TObject* Sender);
    void DBGrid1TitleClick(TColumn* Column);
};

class TF_Nota_Entrada_Detalhe_Titulos_Compensacao : public TF_Single_Form {
public:
    explicit TF_Nota_Entrada_Detalhe_Titulos_Compensacao(TComponent* AOwner);
    ~TF_Nota_Entrada_Detalhe_Titulos_Compensacao() override;

    TGroupBox* GroupBox1;
    TQuery* Q_Titulo_Compensacao;
    TDataSource* DS_Titulo_Compensacao;
    TDBGrid* view_Titulo;
    TSpeedButton* btnAdiciona;
    TButton* b_MarcarTodos;
    TButton* b_DesmarcarTodos;
    TButton* b_InverterSelecao;
    double vSequencialNotaEntrada = 0;
    bool InseriuCompensacao = false;

    void FormShow(TObject* Sender) override;
    void Q_Titulo_CompensacaoBeforeOpen(TDataSet* DataSet);
    void Q_Titulo_CompensacaoAfterOpen(TDataSet* DataSet);
    void btnAdicionaClick(TObject* Sender);
    void B_SairClick(TObject* Sender) override;
    void b_MarcarTodosClick(TObject* Sender);
    void b_DesmarcarTodosClick(TObject* Sender);
    void b_InverterSelecaoClick(TObject* Sender);
    void MarcaTitulos(int Valor);
    void InverteSelecao();
    int QuantidadeSelecionados();
    // A click on the check-box column SELECIONADO turns the row's 1/0 over, posted at once.
    void view_TituloCellClick(TColumn* Column);
    // The "Valor" footer: the sum of VALOR_ABERTO over the offered rows, refreshed on open,
    // post and delete; Null while the list is closed. TotalSelecionavel() recomputes it.
    Variant SomaRodape;
    double TotalSelecionavel();

private:
    void AlternaSelecao();
};

extern TF_Nota_Entrada_Detalhe_Titulo_Adiantamento* F_Nota_Entrada_Detalhe_Titulo_Adiantamento;
extern TF_Nota_Entrada_Detalhe_Titulos_Compensacao* F_Nota_Entrada_Detalhe_Titulos_Compensacao;
