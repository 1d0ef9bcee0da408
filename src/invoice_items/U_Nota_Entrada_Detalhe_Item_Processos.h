#pragma once
// TF_Nota_Entrada_Detalhe_Item_Processos: the retention amounts of one inbound line (main "P" or
// additional "A") not withheld because of EFD-Reinf processes, one row per process
// suspension; each row is written to KODRU_MAT.ITEM_ENTRADA_PROCESSO as soon as it is posted or
// deleted. The processes are those of the head of the line's company group.
#include "platform/data/DBTables.h"
#include "platform/ui/DBGrids.h"
#include "src/core/C_Form5.h"

class TF_Nota_Entrada_Detalhe_Item_Processos : public TF_Single_Form5 {
public:
    TF_Nota_Entrada_Detalhe_Item_Processos(TComponent* AOwner, double pSequencialItemEntrada, const std::string& pTipo,
                                           double pCodigoEmpresa);

    double FSequencialItemEntrada;
    double FCodigoEmpresa;
    std::string FTipo;
    TQuery* qryItemProcesso;
    TUpdateSQL* updItemProcesso;
    TDataSource* dsItemProcesso;
    TDBGrid* grdProcessos;
    TButton *btnAdiciona, *btnExclui;

    double valorTotalDosProcessos();
    void FormShow(TObject* Sender) override;
    void B_SairClick(TObject* Sender) override;
    // The process choice of a row: false (and the row's pending change cancelled) without one.
    bool EscolheProcesso();
    void btnAdicionaClick(TObject* Sender);
    void btnExcluiClick(TObject* Sender);
};

extern TF_Nota_Entrada_Detalhe_Item_Processos* F_Nota_Entrada_Detalhe_Item_Processos;
