#pragma once
// TF_Print_Form5: the base of the newer report dialogs. The buttons work as TF_Print_Form's
// (guarded preview and print handlers); the base also offers derived dialogs the preview of a
// report and the exports of a query or a report:
//
// - exportar_excel2: the query as an XLSX sheet "Relatório": display names on the first row,
//   then one row per record, numbers and dates typed as such and everything else as its text;
//   then the offer to open it.
// - exportar_excel: the same through the spreadsheet writer instead of Excel's automation,
//   columns widened to their texts, optionally only the first NumeroTotalColunas fields.
//   Texts stay texts there too (a CNPJ or an access key of digits is not turned into a number).
// - exportar_pdf: the report as a PDF file.
// - exportar_relatorio: the export dialog TF_RelatorioExportar for a query and a report.
//
// A produced file opens with the program the desktop associates with it (through the shell).

#include <string>

#include "platform/data/DB.h"
#include "platform/print/Report.h"
#include "platform/rtl/Variant.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/siLang.h"
#include "src/core/C_Global_Form5.h"
#include "src/core/C_Print_FormGuarda.h"

class TF_Print_Form5 : public TF_Global_Form5 {
public:
    explicit TF_Print_Form5(TComponent* AOwner);

    TSpeedButton* B_Visualiza;
    TSpeedButton* B_Imprime;
    TSpeedButton* B_Exportar;
    TSpeedButton* B_Envia;
    TToolButton* ToolButton1;
    TSpeedButton* B_Sair;
    TPrintDialog* PrintDialog1;
    TsiLang* siLang_F_Print_Form5;
    // Automation objects of the original; nothing is automated here.
    Variant ExcelApp, OpenOffice, OpenDesktop, DocOpenOffice;

    virtual void FormCreate(TObject* Sender);
    virtual void FormKeyPress(TObject* Sender, char32_t& Key);
    virtual void B_VisualizaClick(TObject* Sender) {}
    virtual void B_ImprimeClick(TObject* Sender) {}
    virtual void B_SairClick(TObject* Sender);
    virtual void B_ConfiguraClick(TObject* Sender);

    // Shows the report in a new F_Preview and frees it again, also when the preview fails.
    void Preview(TObject* Sender, TBandReport* Report);
    void exportar_excel2(TDataSet* Q_Registro, const std::string& caminho);
    void exportar_excel(TDataSet* Q_Registro, const std::string& caminho, int NumeroTotalColunas);
    void exportar_pdf(TBandReport* ppRelatorio, const std::string& caminho);
    void exportar_relatorio(TDataSet* Q_Registro, TBandReport* ppRelatorio, int NumeroTotalColunas);
    // Opens a produced spreadsheet; a warning when no program could take it.
    void AbrePlanilha(const std::string& caminho);

    bool BotaoClicado() const { return botoes_.BotaoClicado(); }

private:
    TGuardaBotoesImpressao botoes_;
};

extern TF_Print_Form5* F_Print_Form5;
