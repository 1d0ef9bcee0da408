#pragma once
// TF_MsgRegraNaoLocalizada: tells which entry-tax rules were not found for the line being
// entered, with the attributes the lookup used (the invoice header and the item row of the item
// editor). Created by the caller just before ChamaTela and freed after it.
#include "platform/data/DBTables.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TF_MsgRegraNaoLocalizada : public TForm {
public:
    // Nota: the header row; Item: the line (both read only here).
    TF_MsgRegraNaoLocalizada(TComponent* AOwner, TDataSet* Nota = nullptr, TDataSet* Item = nullptr);

    TGroupBox *gbItem, *gbICMS, *gbIPI, *gbPISCOFINS;
    TEdit *edtDataEntrada, *edtCategoria, *edtProduto;
    TEdit *edtUFOrigem, *edtUFDestino, *edtNCMICMS, *edtNatureza, *edtEnquadramentoICMS;
    TEdit *edtNCMIPI, *edtFornecedorIPI;
    TEdit *edtNCMPISCOFINS, *edtFornecedorPISCOFINS, *edtEnquadramentoPISCOFINS;
    TButton* btnOK;

    void ChamaTela(bool FaltaICMS, bool FaltaIPI, bool FaltaPISCOFINS);

private:
    TDataSet* nota_;
    TDataSet* item_;
};

extern TF_MsgRegraNaoLocalizada* F_MsgRegraNaoLocalizada;

// The texts of the issuer's nature and framing as the dialog and the rules view show them.
std::string DescricaoNatureza(double Natureza);
std::string DescricaoEnquadramentoIcms(double Enquadramento);
std::string DescricaoEnquadramentoPisCofins(double Enquadramento);
