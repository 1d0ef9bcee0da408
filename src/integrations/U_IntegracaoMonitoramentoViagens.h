// TF_IntegracaoMonitoramentoViagens: sends one load list of one company to the trip-monitoring
// or risk-management service its sales parameters name (Pathfind "P", Trafegus "T", Ravex "X",
// Apisul "A"), and runs that service's follow-up operations. The e-document managers create
// one per load list, set vCodigoEmpresa and vSequencialRomaneio, call FormShow and
// btn_EnviaClick without showing it, then read memoRetorno and vViagemFaturada.
#pragma once

#include <functional>
#include <string>

#include "platform/data/DBTables.h"
#include "platform/net/Http.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

// The e-document manager's log (TF_eDoc.exibirLog while F_eDoc is visible). The manager
// installs it; it returns false when the manager is not there to take the line.
using TLogGerenciadorMonitoramento = std::function<bool(const std::string& texto, TColor cor)>;
void RegistraLogGerenciadorMonitoramento(TLogGerenciadorMonitoramento log);

class TF_IntegracaoMonitoramentoViagens : public TForm {
public:
    explicit TF_IntegracaoMonitoramentoViagens(TComponent* AOwner);

    TPanel* pnlRomaneio;
    TLabel* lblRomaneio;
    TLabel* lblTransportador;
    TLabel* lblPlaca;
    TDBText* dbRomaneio;
    TDBText* dbCodTransportador;
    TDBText* dbTransportador;
    TDBText* dbPlaca;
    TGroupBox* gbProgresso;
    TRichEdit* memoRetorno;
    TMemo* mmRequest;
    TPanel* pnlOperacoes;
    TButton* btn_Envia;
    TButton* btnCorrige;
    TButton* btnCancela;
    TButton* btnEnviaCarga;
    TButton* btnEnviaPedidos;
    TButton* btnProcessaRetorno;
    TButton* btnCancelaRota;
    TButton* btnApisulEnvia;
    TButton* btnApisulCancela;
    TButton* btnApisulBusca;

    TQuery* Q_Parametros;
    TQuery* Q_ParametrosIntegracao;
    TQuery* Q_ValidaToken;
    TQuery* Q_Romaneio;
    TDataSource* DS_Romaneio;
    TQuery* Q_ValidaStatusRomaneio;
    TQuery* Q_ValidaRotaIdRomaneio;
    TQuery* Q_ValidaRotaMonitoramentoPOI;

    // Set by the caller.
    int vCodigoEmpresa = 0;
    double vSequencialRomaneio = 0;
    // Read by the caller: the trip was inserted at Trafegus.
    bool vViagemFaturada = false;

    int vIdApi = 0;
    int vStatusCode = 0;
    std::string accessToken, actionButton, vRecurso, vJsonEnvio, vJsonRetorno, vIdentificador, vMsgRetorno;
    bool vErro = false;

    void FormShow(TObject* Sender);
    void CarregaDadosRomaneio(double CodigoEmpresa, double SequencialRomaneio);
    void btn_EnviaClick(TObject* Sender);
    void btnCorrigeClick(TObject* Sender);
    void btnCancelaClick(TObject* Sender);

    std::string OperacaoEnvia(double AIdAPI, const std::string& AIntegracao);
    std::string OperacaoResolve(double AIdAPI, const std::string& AIntegracao);
    std::string OperacaoCancela(double AIdAPI, const std::string& AIntegracao);

    // Validation and authentication of a run.
    bool ValidaParametrizacao(double AIdAPI, const std::string& AIntegracao);
    bool Autenticacao(double AIdAPI, const std::string& ARecurso);
    double Sequence(const std::string& ANome_Sequence);
    // Raises the error text of a 4xx status; any other status passes.
    static void VerificaStatusHttp(int status);
    void exibirLog(const std::string& texto, TColor cor);
    void memoRetornoPropertiesChange(TObject*) {}

    // Depth-first search of a member by name (case ignored) in a JSON object: its value as text,
    // "" when absent or when the text is no JSON object.
    static std::string getCamposJsonString(const std::string& json, const std::string& value);
    // One row of KODRU_MAT.INTEGRACAO_LOG for the API's resource (none when it has no such
    // resource); kind 0..4 = inclusion, alteration, consultation, exclusion, patch.
    void RegistraLogIntegracao(const std::string& recurso, int tipo, double AIdAPI, int status,
                               const std::string& chave, const std::string& jsonEnvio,
                               const std::string& jsonRetorno, const std::string& identificador);

    // Pathfind trip release.
    bool ConfirmarCarregamento(double AIdAPI, const std::string& ARecurso);
    bool LiberarViagem(double AIdAPI, const std::string& ARecurso);
    bool ConsultarLiberacaoViagem(double AIdAPI, const std::string& ARecurso);
    bool ReverterLiberacaoViagem(double AIdAPI, const std::string& ARecurso);
    // Trafegus trip put into effect and cancelled.
    bool AtualizarViagem(double AIdAPI, const std::string& ARecurso);
    bool CancelarViagem(double AIdAPI, const std::string& ARecurso);

    // The HTTP exchange every REST operation makes (reset, authenticator kept, 30 s).
    struct TRespostaRest {
        int status = 0;
        std::string texto;
    };
    TRespostaRest ExecutaRest(const std::string& metodo, const std::string& url, const std::string& corpo,
                              bool trafegus);
    // The last REST reply's status (0 before any or when none came).
    int UltimoStatusRest() const { return ultimoStatus_; }

private:
    // What the client carries between requests of a run: the authenticator.
    enum class TAutenticador { Nenhum, Bearer, Basico } autenticador_ = TAutenticador::Nenhum;
    std::string usuarioBasico_, senhaBasico_;
    int ultimoStatus_ = 0;

    std::string Layout() const;
    std::string NumeroRomaneio() const;
    // The frame's login and resource checks for an operation; false (failure fields set, red
    // messages shown) when the resource cannot be used.
    bool ConfereRecurso(double AIdAPI, const std::string& ARecurso, const std::string& operacao);
    void AbreParametrosIntegracao(double AIdAPI, const std::string& ARecurso);
    void Falha(int status, const std::string& recurso, const std::string& jsonEnvio, const std::string& identificador);
    void GravaStatus(int status);
    void TrataFalhaEnvia(const std::exception& e);
    void TrataFalhaOutros(const std::exception& e);
};

extern TF_IntegracaoMonitoramentoViagens* F_IntegracaoMonitoramentoViagens;

// The Trafegus application code (header "X-App-Trafegus") of the installation: setting
// VS_TRAFEGUS_APP or "[trafegus] aplicacao" of the program's INI file.
std::string CodigoAplicacaoTrafegus();
