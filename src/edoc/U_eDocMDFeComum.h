#pragma once
// The MDF-e follow-up steps both e-document managers take alike: the closing's and the
// observation's checks of the selected manifests and the inclusion of a driver in authorised manifests (an event posted to
// the vendor's manager service). Each screen hands in its own queries, client and log.

#include <functional>
#include <string>

#include "platform/data/DBTables.h"
#include "platform/ui/Types.h"
#include "src/edoc/U_eDocCliente.h"

class IImplementsEdoc;

namespace edoc_mdfe {

// Refuses an empty selection and one holding a manifest that is not in typing (warning, then a
// silent abort); the selection ends on its first row.
void VerificaSelecaoObservacaoMDFe(TQuery* selecao);

// The closing's selection: false, after the warning that none is selected, when it is empty, so
// the question about closing is never asked of no manifest.
bool VerificaSelecaoEncerramentoMDFe(TQuery* selecao);

// The observation button: the check above, then the shared observation editor over the first
// selected manifest's observations (Observacoes reopened by :ID_MDFE, shown through Fonte).
void AbreObservacoesMDFe(TComponent* tela, IImplementsEdoc* edoc, TQuery* selecao, TQuery* observacoes, TDataSource* fonte);

// The driver look-up over the employees of the configured driver function; the chosen code, or
// an empty value when nothing was chosen.
Variant PesquisarCondutor();

struct TContextoCondutorMDFe {
    TQuery* dadosCondutor = nullptr;   // one employee by :CODIGO (ID_ENTIDADE, CPF_CNPJ, NOME)
    TQuery* selecionados = nullptr;    // the selected manifests
    TQuery* encerramento = nullptr;    // one manifest by :ID_MDFE (CHAVE_ACESSO, DATA_HORA_EVENTO, NUMERO_PROTOCOLO)
    const TClienteManagerEdoc* manager = nullptr;
    std::function<void(const std::string&, TColor)> log;
    std::function<void()> limparLog;
};

// Looks the driver up and posts the inclusion event of every selected manifest, each in its own
// transaction with its KODRU_FIS.MDFE_MOTORISTA row; a manifest not authorised ends the walk
// with its warning. A failure rolls the manifest back and is raised again.
void InserirCondutorMDFe(const TContextoCondutorMDFe& c, const Variant& codigo);

// A screen's driver button: its driver, selected-manifest and closing queries, its log, and the
// client it reaches the service with; the driver is chosen in the look-up.
template <class Tela>
void InserirCondutorMDFe(Tela& tela, const TClienteManagerEdoc& manager) {
    TContextoCondutorMDFe c;
    c.dadosCondutor = tela.Q_DadosCondutorMDFe;
    c.selecionados = tela.Q_MDFeSelecionado;
    c.encerramento = tela.Q_EncerramentoMDFe;
    c.manager = &manager;
    c.log = [&tela](const std::string& t, TColor cor) { tela.exibirLog(t, cor); };
    c.limparLog = [&tela] { tela.limparLog(); };
    InserirCondutorMDFe(c, PesquisarCondutor());
}

}  // namespace edoc_mdfe
