#pragma once
// TF_Nota_Entrada_ExportarXml (global F_Nota_Entrada_ExportarXml): writes the stored XML of the
// chosen inbound invoices into the company's folder tree (base folder, CNPJ, year-month), for
// the accountants. An existing file is never overwritten; the bytes are written as stored.

#include <string>

#include "platform/data/DBTables.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/cxGrid.h"
#include "src/core/C_DetailGrid5.h"

class TF_Nota_Entrada_ExportarXml : public TF_DetailGrid5 {
public:
    explicit TF_Nota_Entrada_ExportarXml(TComponent* AOwner);
    ~TF_Nota_Entrada_ExportarXml() override;

    TQuery *Q_Empresa, *Q_Nota_Entrada;
    TDataSource *DS_Empresa, *DS_Nota_Entrada;
    TDBLookupComboBox* Combo_Empresa;
    TLabel* lbCaminho;
    TDateTimePicker *DataInicialEd, *DataFinalEd;
    TcxGrid* grdNotasEntrada;
    TcxGridDBTableView* view_NotasEntrada;
    TLabel *lbLegendaAbertas, *lbLegendaDivergentes, *lbLegendaCanceladas, *lbLegendaFechadas, *lbLegendaAdvertencias,
        *lbLegendaDenegadas;
    TButton *b_SelecionarTodos, *b_DesmarcarTodos, *b_InverterSelecao;

    void AtualizaDados();
    void AbreNotas();
    void Marca(int Modo);  // 1 all, 0 none, -1 invert
    void B_GravaClick(TObject* Sender) override;
    void FormShow(TObject* Sender) override;

    // The folder of one invoice's file: base folder, the company's CNPJ digits, "yyyy-mm".
    static std::string PastaExportacao(const std::string& CaminhoBase, const std::string& Cgc, TDateTime Entrada);
};

extern TF_Nota_Entrada_ExportarXml* F_Nota_Entrada_ExportarXml;
