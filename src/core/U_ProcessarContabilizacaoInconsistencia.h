#pragma once
// The accounting inconsistencies of a failed operation, as the error dialog lists them when an
// error comes from the online accounting ("CTB_ONLINE"). The rows are the session's own
// (KODRU_FIS.INCONSISTENCIA_CONTABILIZACAO is a temporary table): the dialog writes them with
// KODRU_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia before the list opens and resets
// them after it closes. The list can be printed (Relatorio, A4).
//
// Created per use as F_ProcessarContabilizacaoInconsistencia and freed after it closes.

#include <string>

#include "platform/data/DBTables.h"
#include "platform/print/Report.h"
#include "platform/ui/cxGrid.h"
#include "src/core/C_Form5.h"

class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(TComponent* AOwner);

    TQuery* Q_Inconsistencia;
    TDataSource* DS_Inconsistencia;
    TcxGrid* cxGrid1;
    TcxGridDBTableView* cxGrid1DBTableView1;
    TcxGridLevel* cxGrid1Level1;
    TcxGridDBColumn* cxGrid1DBTableView1CODIGO_EMPRESA;
    TcxGridDBColumn* cxGrid1DBTableView1DATA;
    TcxGridDBColumn* cxGrid1DBTableView1CHAVE;
    TcxGridDBColumn* cxGrid1DBTableView1ESPECIE;
    TcxGridDBColumn* cxGrid1DBTableView1DOCUMENTO;
    TcxGridDBColumn* cxGrid1DBTableView1DESCRICAO;
    TSpeedButton* B_Imprime;

    // The report over DS_Inconsistencia.
    TBandReport* Relatorio;
    TReportLabel* pplbEmpresa;
    TReportLabel* pplbPeriodo;

    std::string sEmpresaContabil;  // the current company's name
    std::string sPeriodoContabil;  // the database's date, "dd/mm/yyyy a dd/mm/yyyy"

    void FormCreate(TObject* Sender) override;
    void B_ImprimeClick(TObject* Sender);
    void RelatorioBeforePrint(TBandReport* Sender, bool& PrintReport);
};

extern TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia;
