#pragma once
// TF_Rel_Nota_Entrada_Unica ("Nota de Entrada"): asks for the destination company of the
// single-invoice report and previews or prints it. The invoice is the list form's current
// Q_Nota_Entrada row (number, origin company and its name), handed over at creation.

#include <string>

#include "src/core/C_Print_Form.h"

class TDataSet;
class TEdit;
class TGroupBox;
class TLabel;
class TQuery;
class TSpeedButton;

class TF_Rel_Nota_Entrada_Unica : public TF_Print_Form {
public:
    TF_Rel_Nota_Entrada_Unica(TComponent* AOwner, TDataSet* Nota);

    TGroupBox* GroupBox1;
    TLabel* Label1;
    TLabel* Label2;
    TEdit* NotaEntradaID;
    TEdit* EmpresaOrigemID;
    TEdit* EmpresaOrigemRazaoSocial;
    TEdit* EmpresaDestinoID;
    TEdit* EmpresaDestinoRazaoSocial;
    TSpeedButton* BtnPesquisaEmpresaDestino;
    TQuery* BuscaEmpresa;

    // The typed destination company exists.
    bool EmpresaDestinoOK = false;

    void FormShow(TObject* Sender) override;
    void BtnPesquisaEmpresaDestinoClick(TObject* Sender);
    void EmpresaDestinoIDExit(TObject* Sender);
    void B_VisualizaClick(TObject* Sender) override;
    void B_ImprimeClick(TObject* Sender) override;
    void BtnCloseClick(TObject* Sender);

private:
    // Preview (true) or print after the print dialog.
    void Relatorio(bool Visualiza);
    TDataSet* nota_;
};
