#pragma once
// TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3 (caption "Titulo Adiantamento"): the supplier's
// open advance titles of the import form (its Q_Titulo_Adiantamento) in a multi-select grid;
// "Adiciona no Vencimento" takes the selected paid advances into the import's titles.

#include "platform/ui/DBGrids.h"
#include "src/core/C_Form.h"

class TQuadroImportacaoXml;

class TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3 : public TF_Single_Form {
public:
    TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3(TComponent* AOwner, TQuadroImportacaoXml& Importacao);

    double rVALOR_TOTAL = 0;  // the document total, set by the opener
    TDBGrid* DBGrid1;
    TSpeedButton* btnAdicionaVencimento;

    void btnAdicionaVencimentoClick(TObject* Sender);
    void FormShow(TObject* Sender) override;
    void DBGrid1TitleClick(TColumn* Column);

private:
    double SomaValorAbertoSelecionado();
    TQuadroImportacaoXml& F;
};
extern TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3* F_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3;
