#pragma once
// The freight letter ("Carta Frete") of the CT-e of subcontracted trips, shared by both
// e-document manager screens: first prints and reprints (reprints at full value only for the
// users of KODRU_FIS.PARAMETROS_USUARIO_2VIA, who may still ask for a draft), the record of
// every full-value emission, the letter's texts by its CIOT registration, the carrier's header
// switch, and the subcontractor's inbound invoice of each letter.
//
// Key lists: 1 the selected CT-e, 6 the CT-e whose letter prints for the first time, 5 those
// printed before.

#include <string>
#include <vector>

#include "platform/data/DBTables.h"
#include "platform/print/Report.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

// The reprint question: the letters' numbers, Yes and No, and the draft-mode box (checked).
class TF_ReimpressaoCartaFrete : public TForm {
public:
    explicit TF_ReimpressaoCartaFrete(TComponent* AOwner);
    TLabel* LblMensagem;
    TCheckBox* CheckRascunho;
    TButton *BtnSim, *BtnNao;
};

class TCartaFreteEdoc : public TComponent {
public:
    explicit TCartaFreteEdoc(TComponent* AOwner);

    TQuery *Q_CartaFrete, *Q_CartaFreteImpressa;
    TBandReport* ppCartaFrete;
    TReportLabel *pplblcontrato, *ppLabel278, *ppLabel153, *ppLabel218;
    TReportLabel *pplblSemValor1, *pplblSemValor2, *pplblSemValor3;
    // the three warning memos, three lines each
    std::vector<TReportLabel*> ppMemo1, ppMemo2, ppMemo3;
    // the issuer's header of the three copies (logos aside): fields and their labels
    std::vector<TReportPrintable*> Cabecalho;
    std::vector<TReportImage*> Logos;
    // the documents carried, one label per copy
    std::vector<TReportLabel*> Documentos;
    // the emission records of a letter ("WHERE e.id_cte_carta_frete = :sequencial_carta_frete")
    TQuery* qryImpressaocartaFrete;
    TUpdateSQL* updImpressaoCartaFrete;

    // The letters of the selected CT-e (rows with ID_CTE, NUMERO_DOCUMENTO, SITUACAO,
    // FORMA_EMISSAO): printed (Imprimir) or shown in the common preview.
    void imprimeCartaFrete(TDataSet* Selecionados, bool Imprimir);
    void controlarReimpressaoCartaFrete(bool Imprimir);
    void registrarEmissaoCartaFrete(double SequencialCartaFrete);
    void imprimirCartaFreteImpressa(bool Imprimir);
    // The carrier of the last selected CT-e asks for the header to be switched by the CIOT rule.
    bool verificarCabecalhoCartaFrete();
    void configurarCabecalhoCartaFrete(bool ComCiot);
    // The subcontractor's inbound invoice of every letter of the last run that has none yet.
    void geraNotaEntradaCartaFrete();

private:
    void imprimir(TQuery* Dados, bool Imprimir);
    void ppCartaFreteBeforePrint();
    void qryImpressaocartaFreteAfterInsert(TDataSet* DataSet);
    void qryImpressaocartaFreteAfterPost(TDataSet* DataSet);
    void ppDetailBand7BeforePrint();
    void semValor(bool Visivel);
    double emitente_ = 0;
};
