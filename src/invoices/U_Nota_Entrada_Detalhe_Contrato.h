#pragma once
// Header links of the invoice editor: the parcel of a supplier's expense contract that the
// invoice settles, the due-date buttons of such an invoice, the purchase commission or freight
// closing and the sales-commission settlement the invoice pays.

#include "platform/data/DBTables.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBCtrls.h"

class TF_Nota_Entrada_Detalhe_Novo;

class TContratoNotaEntrada : public TComponent {
public:
    explicit TContratoNotaEntrada(TF_Nota_Entrada_Detalhe_Novo& Editor);
    TF_Nota_Entrada_Detalhe_Novo& E;
    TDBText* txtContrato;
    TDBText* txtValor;
    TDBEdit* DBE_ComissaoEntidade;
    TSpeedButton* b_comissaoentidade;
    TDBEdit* DBContaCorrente;
    TSpeedButton* SbtContaCorrente;

    void btnContratoClick(TObject* Sender);
    void edtContratoExit(TObject* Sender);
    void btnParcelaClick(TObject* Sender);
    void edtParcelaExit(TObject* Sender);
    void edtDataVencimentoExit(TObject* Sender);
    void controlaBotoesTitulosPagar();
    void b_comissaoentidadeClick(TObject* Sender);
    void DBE_ComissaoEntidadeExit(TObject* Sender);
    void SbtContaCorrenteClick(TObject* Sender);
    void DBContaCorrenteExit(TObject* Sender);
    void AoMostrar();
};
