#pragma once
// The invoice print layouts (KODRU_FIS.LAYOUT_NOTA_FISCAL): TF_LayoutNotaFiscal lists them,
// TF_LayoutNotaFiscalDetalhe edits one and opens the report designer on the template stored
// in its LAYOUT column, offering the datasets the manager's invoice print offers (pipelines
// "RBpp_NotaFiscal", "RBpp_ItemNota", "RBpp_Imprime_Comprovante_Retencao").
//
// The designer here edits the template as the report engine's text; the band-report layer
// lays out only reports built in code, so a stored template is kept and edited, not printed.
//
// SetCustomForm and SetFormToPrinter register paper forms with the printers of the spooler
// stand-in (platform/print/Spooler.h).

#include <string>

#include "platform/data/DBTables.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "src/core/C_DetailGrid5.h"
#include "src/core/C_EntryGrid5.h"

// A report template as the designer and the template store see it: its name (the name field
// "DESCRICAO"), its text (the template field "LAYOUT") and the printer it was designed for.
class TRelatorioModelo : public TComponent {
public:
    explicit TRelatorioModelo(TComponent* AOwner) : TComponent(AOwner) {}
    std::string NomeCampo = "DESCRICAO", CampoModelo = "LAYOUT";
    std::string Impressora = "Epson LX-300";
    std::string NomeModelo;
    std::string Texto;
    // Loads the template of the store's current row; an empty template when its field is null.
    void CarregaDoBanco(TDataSet* Store);
    // Writes the template into the store's current row (edit and post).
    void SalvaNoBanco(TDataSet* Store);
};

// The report designer: the template's text in an editor; closing asks its close handler.
class TF_GeradorRelatorios : public TForm {
public:
    TF_GeradorRelatorios(TComponent* AOwner, TRelatorioModelo* Report);
    TMemo* Editor;
    TRelatorioModelo* Report;
    bool Modificado() const { return Editor->Text() != original_; }

private:
    std::string original_;
};

class TF_LayoutNotaFiscalDetalhe : public TF_DetailGrid5 {
public:
    TF_LayoutNotaFiscalDetalhe(TComponent* AOwner, TDataSource* DS_Lista);

    TDataSource* DS_Lista;
    TDBText* DBTextCodigo;
    TDBEdit* DBEditDescricao;
    TGroupBox* GroupBoxLayout;
    TButton* B_AbrirArquivo;
    TQuery *ppQ_Reports, *Q_NotaFiscal, *Q_ItemNota, *Q_Imprime_Comprovante_Retencao;
    TUpdateSQL* UPD_ppQ_Reports;
    TDataSource *DS_Reports, *DS_NotaFiscal, *DS_ItemNota, *DS_Imprime_Comprovante_Retencao;
    TRelatorioModelo* CurrentReport = nullptr;
    TF_GeradorRelatorios* RB_Designer = nullptr;

    void B_AbrirArquivoClick(TObject* Sender);
    void DesignReport();
    void LoadReport();
    void NewReport();
    void DestroiFonteDados();
    void AtualizaQuerysReport();
    void DesignerClose(TObject* Sender, bool& CanClose);
    void ppQ_ReportsAfterPost(TDataSet* DataSet);
};

class TF_LayoutNotaFiscal : public TF_EntryGrid5 {
public:
    explicit TF_LayoutNotaFiscal(TComponent* AOwner);
    ~TF_LayoutNotaFiscal() override;

    TDBGrid* DBGrid1;
    TF_LayoutNotaFiscalDetalhe* F_LayoutNotaFiscalDetalhe = nullptr;

    void FormShow(TObject* Sender) override;
    void B_NovoClick(TObject* Sender);
    void B_AlteraClick(TObject* Sender) override;
    void B_ExcluiClick(TObject* Sender) override;
    void MainTableAfterInsert(TDataSet* DataSet);

    // Registers a user paper form of ax by ay centimetres under FormName on the application's
    // printer and selects it; nothing without a printer. Spooler failures raise its text.
    void SetCustomForm(const std::string& FormName, int ax, int ay);
    // Makes FormName the paper form of the current printer's stored defaults.
    void SetFormToPrinter(const std::string& FormName);
};

// The e-document managers' AtribuiPropriedadesImpressora: a layout list owned by Dono registers
// the 18 by 18 cm "Custom" paper form on the printer, and is freed.
void AtribuiFormularioPersonalizado(TComponent* Dono);

extern TF_LayoutNotaFiscal* F_LayoutNotaFiscal;
extern TF_LayoutNotaFiscalDetalhe* F_LayoutNotaFiscalDetalhe;
