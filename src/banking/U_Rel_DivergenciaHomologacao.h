// TF_Rel_DivergenciaHomologacao: the report of the differences the latest homologation check
// recorded; never shown itself, it carries the query and the report.
#pragma once

#include "platform/data/DBTables.h"
#include "platform/print/Report.h"
#include "src/core/C_Filter.h"

class TF_Rel_DivergenciaHomologacao : public TFilter {
public:
    explicit TF_Rel_DivergenciaHomologacao(TComponent* AOwner);
    ~TF_Rel_DivergenciaHomologacao() override;

    TQuery* Q_DivergenciaHomologacaoBoleto;
    TBandReport* ppR_DivergenciaHomologacao;
    TReportBand* ppHeaderBand1;
    TReportBand* ppDetailBand1;
    TReportBand* ppFooterBand1;
    TReportImage* ppImageLogo;
    TReportLabel* ppLabelTitulo;
    TReportLabel* ppLabelUsuario;

    void Pr_ImprimeDivergenciaHomologacao();
    void ppR_DivergenciaHomologacaoBeforePrint(TBandReport* Sender, bool& PrintReport);
};

extern TF_Rel_DivergenciaHomologacao* F_Rel_DivergenciaHomologacao;
