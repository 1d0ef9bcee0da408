#pragma once
// TF_Inutilizacao_CTe: voiding of a range of CT-e numbers of a chosen company and issuing
// carrier, through the manager service only; granted voidings are kept in
// KODRU_FIS.CTE_INUTILIZACAO. As in the NF-e dialog, the year goes with the range and every form
// value is encoded.

#include "platform/data/DBTables.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"
#include "src/core/C_DetailGrid5.h"

class TF_Inutilizacao_CTe : public TF_DetailGrid5 {
public:
    explicit TF_Inutilizacao_CTe(TComponent* AOwner);

    TQuery* Q_inutilizacaoCTe;
    TUpdateSQL* UpdateSQL1;
    TDataSource* DS_inutilizacaoCTe;
    TQuery* Q_Inutilizacoes;
    TDataSource* DS_Inutilizacoes;
    TComboBox* cbEmpresa;  // "(01) Razão social" per permitted company
    TEdit* edtEmitente;     // the carrier's entity code
    TSpeedButton* btnPesquisaEmitente;
    TLabel* lblNomeEmitente;
    TDBEdit* DBEditSerie;
    TDBEdit* DBEditFaixaInicial;
    TDBEdit* DBEditFaixaFinal;
    TDBMemo* DBMemoMotivo;
    TEdit* edtAno;
    TDBGrid* DBGrid1;

    void fncSetEmitente(double pEmitente) { vEmitente = pEmitente; }
    void FormShow(TObject* Sender) override;
    void B_GravaClick(TObject* Sender) override;
    void cbEmpresaChange(TObject* Sender);
    void btnPesquisaEmitenteClick(TObject* Sender);
    void edtEmitenteExit(TObject* Sender);
    void inutiliza();

    double vEmitente = 0;

private:
    Variant idEmitenteProprio_;  // the company's own carrier entity, when found
    std::vector<double> empresas_;
    double EmpresaEscolhida() const;
    void EmitentePadrao();
    void AtualizaHistorico();
};

extern TF_Inutilizacao_CTe* F_Inutilizacao_CTe;
