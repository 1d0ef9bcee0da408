#pragma once
// TF_RelatorioExportar: the export dialog of a query and a report: the user names a file and
// picks "Excel" (the query as XLSX) or "PDF" (the report); "&Salvar" writes it through the
// export routines of F_Print_Form5, which the dialog creates for its lifetime. A PDF name gets
// ".pdf" added unless it already ends so.

#include "platform/print/Report.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "src/core/C_Consult_Form5.h"

class TF_RelatorioExportar : public TF_Consult_Form5 {
public:
    explicit TF_RelatorioExportar(TComponent* AOwner);

    TLabel* Label1;
    TLabel* Label2;
    TEdit* caminho;
    TSpeedButton* b_arquivo;
    TComboBox* cxComboFormaExportar;
    TSaveDialog* SaveDialog1;

    TDataSet* Q_Registro = nullptr;
    TBandReport* ppRelatorio = nullptr;
    int NumeroTotalColunas = 0;

    void FormCreate(TObject* Sender) override;
    void FormDestroy(TObject* Sender) override;
    void FormShow(TObject* Sender) override;
    virtual void b_arquivoClick(TObject* Sender);
    void B_LocalizaClick(TObject* Sender) override;
};

extern TF_RelatorioExportar* F_RelatorioExportar;
