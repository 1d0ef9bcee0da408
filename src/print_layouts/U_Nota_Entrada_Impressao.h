#pragma once
// TF_Nota_Entrada_Impressao ("Impressão"): the dialog shown before an invoice is printed on a
// customer's form. It confirms or changes, on the invoice itself (the list form's
// Q_Nota_Entrada, cached), the client, the carrier and the rural property the layouts print;
// which of them it offers follows the billing method (KODRU.CONFIG_KODRU calculo_faturamento).

#include <string>

#include "src/core/C_Filter.h"

class TDataSet;
class TDataSource;
class TDBEdit;
class TDBText;
class TEdit;
class TLabel;
class TSpeedButton;

class TF_Nota_Entrada_Impressao : public TFilter {
public:
    // Nota: the invoice (the list form's Q_Nota_Entrada, standing on it).
    TF_Nota_Entrada_Impressao(TComponent* AOwner, TDataSet* Nota);

    TLabel* Label2;
    TDBEdit* DBEdit1;
    TSpeedButton* b_Cliente;
    TDBText* DBText1;
    TLabel* Label3;
    TDBEdit* DBEdit2;
    TSpeedButton* b_transportadora;
    TLabel* Lb_Transportadora;
    TLabel* Label1;
    TEdit* Edit_Propriedade;
    TSpeedButton* b_propriedade;
    TLabel* Lb_Propriedade;
    TDataSource* DS_Nota_Entrada;

    std::string CalculoFaturamento;

    void FormShow(TObject* Sender);
    void b_ClienteClick(TObject* Sender);
    void DBEdit1Exit(TObject* Sender);
    void b_propriedadeClick(TObject* Sender);
    void Edit_PropriedadeExit(TObject* Sender);
    void b_transportadoraClick(TObject* Sender);
    void DBEdit2Exit(TObject* Sender);
    void DBEdit1KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void DBEdit2KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void Edit_PropriedadeKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void B_OKClick(TObject* Sender) override;
    void B_CancelaClick(TObject* Sender) override;

private:
    TDataSet* nota_;
};

// The rural property chosen in the last confirmed print dialog (0 when none); the layouts
// that print a property's address read it.
double PropriedadeSelecionadaNotaEntrada();
void DefinePropriedadeSelecionadaNotaEntrada(double Propriedade);
// The list form's counterpart-kind letter, which the METODO_A billing sets when the dialog
// shows: "I" for an invoice with a client, "G" otherwise; empty until then.
std::string TipoContraparteNotaEntrada();
void DefineTipoContraparteNotaEntrada(const std::string& Tipo);
