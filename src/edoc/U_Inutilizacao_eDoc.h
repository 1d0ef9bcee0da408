#pragma once
// TF_Inutilizacao_eDoc: voiding of a range of NF-e (model 55) or NFS-e numbers of the current
// company, through the manager service or, for NF-e of a company on the in-process components,
// through the in-process manager; granted voidings are kept in KODRU_MAT.INUTILIZACAO_NFE.
// The year of the range is asked with the range (the database's year by default), so numbers
// of the past year can still be voided. The manager's form fields are URL-encoded, so "&" or "="
// in a reason stay text.

#include <functional>
#include <string>

#include "platform/data/DBTables.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"
#include "src/core/C_DetailGrid5.h"
#include "src/core/U_KODRU.h"

// The in-process manager's voiding (year, CNPJ, model, series, first, last, reason); the
// in-process manager installs it.
using TInutilizarNFeNativo =
    std::function<TRetornoManager(const std::string& ano, const std::string& cnpj, const std::string& modelo,
                                  const std::string& serie, const std::string& inicial, const std::string& final_,
                                  const std::string& justificativa)>;
extern TInutilizarNFeNativo InutilizarNFeNativo;

namespace inutilizacao {
// Accepts a manager reply only with "|102|" and without "EXCEPTION" or (any case) "REJEICAO";
// otherwise raises the reply less everything up to its second comma.
void validaException(const std::string& Retorno);
// Protocol and return text of a granted reply; cte drops the word after the protocol, NF-e the
// text up to the first comma.
void LeRetorno(const std::string& Retorno, bool cte, std::string& protocolo, std::string& texto);
// The input checks common to both dialogs; false after showing the first refusal.
bool ValidaFaixa(TDataSet& d, bool cte, bool temEmitente);
// A two-digit year, not after the database's.
bool AnoValido(const std::string& ano, const std::string& anoAtual);
}  // namespace inutilizacao

// The module's last protocol and return text.
void setarProtocolo(const std::string& p);
void setarRetorno(const std::string& r);
const std::string& ProtocoloInutilizacao();
const std::string& RetornoInutilizacao();

class TF_Inutilizacao_eDoc : public TF_DetailGrid5 {
public:
    explicit TF_Inutilizacao_eDoc(TComponent* AOwner);

    TQuery* Q_inutilizacaoEdoc;
    TUpdateSQL* UpdateSQL1;
    TDataSource* DS_inutilizacaoEdoc;
    TQuery* Q_Inutilizacoes;
    TDataSource* DS_Inutilizacoes;
    TDBEdit* DBEditSerie;
    TDBEdit* DBEditFaixaInicial;
    TDBEdit* DBEditFaixaFinal;
    TDBMemo* DBMemoMotivo;
    TEdit* edtAno;
    TComboBox* cmbOperacao;
    TDBGrid* DBGrid1;

    void setarTipoInutilizacao(double pnota_servico_eletronica);
    void B_GravaClick(TObject* Sender) override;
    void FormShow(TObject* Sender) override;
    void inutiliza();

private:
    void AbreHistorico();
    void ReabreEdicao();
    void NovoRegistroInutilizacao(TDataSet* d);
};

extern TF_Inutilizacao_eDoc* F_Inutilizacao_eDoc;
