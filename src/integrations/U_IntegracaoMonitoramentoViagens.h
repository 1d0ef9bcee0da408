// TF_IntegracaoMonitoramentoViagens: sends one load list of one company to the trip-monitoring
// or risk-management service its sales parameters name (Pathfind "P", Trafegus "T", Ravex "X",
// Apisul "A"), and runs that service's follow-up operations. The e-document managers create
// one per load list, set vCodigoEmpresa and vSequencialRomaneio, call FormShow and
// btn_EnviaClick without showing it, then read memoRetorno and vViagemFaturada.
#pragma once

#include <functional>
#include <memory>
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

namespace vs::integrations {
class ISMP;
}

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
    TQuery* Q_ViagemFaturada;
    TQuery* Q_Entregas;
    TQuery* Q_NotasFiscais;
    TQuery* Q_ItensNotasFiscais;
    TQuery* Q_BuscaAjudanteRomaneio;
    TQuery* Q_InserirViagemTrafegus;
    TQuery* Q_VeiculoTrafegus;
    TQuery* Q_MotoristaTrafegus;
    TQuery* Q_OrigemEmpresaTrafegus;
    TQuery* Q_LocalEntregaTrafegus;
    TQuery* Q_ConhecimentosTrafegus;
    TQuery* Q_NFeConhecimentosTrafegus;
    TQuery* Q_ClienteUltimaEntregaTrafegus;
    TQuery* Q_ConhecimentoUltimaEntregaTrafegus;
    TQuery* Q_ListaPedidos;
    TQuery* Q_Pedido;
    TQuery* Q_ValidaClienteRavex;
    TQuery* Q_ItemPedido;
    TQuery* Q_Peso;
    TQuery* Q_PedidoIntegracao;
    TQuery* Q_TipoVeiculo;
    TQuery* Q_Veiculo;
    TQuery* Q_RomaneioApisul;
    TQuery* Q_VeiculoApisul;
    TQuery* Q_MotoristaApisul;
    TQuery* Q_EmpresaApisul;
    TQuery* Q_LocalEntregaApisul;
    TQuery* Q_TipoOPeracaoApisul;

    // Set by the caller.
    int vCodigoEmpresa = 0;
    double vSequencialRomaneio = 0;
    // Read by the caller: the trip was inserted at Trafegus.
    bool vViagemFaturada = false;

    int vIdApi = 0;
    // The Apisul SMP access token of the run.
    int token = 0;
    double vSequencialPedido = 0, vSequencialNota = 0, vSequencialItemNota = 0;
    double vidRetornoRoteirizador = 0;
    double vCodigoCliente = 0, vSequencialTipoCliente = 0, vSequencialProduto = 0, vSequencialItemPedido = 0;
    bool vExisteTransportadora = false;
    // The vehicle of Envia Carga (set by the caller; 0 takes the load list's vehicle).
    double vCodigoEquipamento = 0;
    std::string vIdRota;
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
    // Trafegus: vehicle, driver, assistant and carrier looked up (registered when unknown, their
    // codes kept), then the trip inserted.
    bool BuscarVeiculoTrafegus(double AIdAPI, const std::string& ARecurso) { return BuscaTrafegus(0, AIdAPI, ARecurso); }
    bool BuscarMotorista(double AIdAPI, const std::string& ARecurso) { return BuscaTrafegus(1, AIdAPI, ARecurso); }
    bool BuscarAjudante(double AIdAPI, const std::string& ARecurso) { return BuscaTrafegus(2, AIdAPI, ARecurso); }
    bool BuscarTransportador(double AIdAPI, const std::string& ARecurso) { return BuscaTrafegus(3, AIdAPI, ARecurso); }
    bool EnviarTransportador(double AIdAPI, const std::string& ARecurso) { return RegistraTrafegus(0, AIdAPI, ARecurso); }
    bool EnviarMotorista(double AIdAPI, const std::string& ARecurso) { return RegistraTrafegus(1, AIdAPI, ARecurso); }
    bool EnviarAjudante(double AIdAPI, const std::string& ARecurso) { return RegistraTrafegus(2, AIdAPI, ARecurso); }
    bool EnviarVeiculoTrafegus(double AIdAPI, const std::string& ARecurso) { return RegistraTrafegus(3, AIdAPI, ARecurso); }
    bool InserirViagem(double AIdAPI, const std::string& ARecurso);
    // Trafegus trip put into effect and cancelled.
    bool AtualizarViagem(double AIdAPI, const std::string& ARecurso);
    bool CancelarViagem(double AIdAPI, const std::string& ARecurso);
    // Updates no run makes, from the datasets as the runs leave them: the driver (by its
    // Trafegus code), the first assistant (by document) and the vehicle (by plate); the code
    // Trafegus answers with 200 is kept, any other status changes nothing.
    bool AtualizarMotorista(double AIdAPI, const std::string& ARecurso) { return AtualizaTrafegus(0, AIdAPI, ARecurso); }
    bool AtualizarAjudante(double AIdAPI, const std::string& ARecurso) { return AtualizaTrafegus(1, AIdAPI, ARecurso); }
    bool AtualizarVeiculo(double AIdAPI, const std::string& ARecurso) { return AtualizaTrafegus(2, AIdAPI, ARecurso); }

    // Ravex billed trip: the trip, a delivery per order, the authorised invoices and their
    // items, each sent once and its Ravex id kept; and the billed trip's cancellation.
    void openQuerys(const std::string& vProcesso);
    bool localizarViagemFaturadaIdentificador(double AIdAPI, const std::string& ARecurso);
    bool enviarViagemFaturada(double AIdAPI, const std::string& ARecurso);
    bool localizarEntrega(double AIdAPI, const std::string& ARecurso);
    bool enviarEntrega(double AIdAPI, const std::string& ARecurso);
    bool enviarNotasFiscais(double AIdAPI, const std::string& ARecurso);
    // An item of invoice vSequencialNota, under that invoice's own trip, delivery and Ravex id.
    bool enviarItensNotasFiscais(double AIdAPI, const std::string& ARecurso, const std::string& viagem,
                                 const std::string& entrega, const std::string& idNota);
    bool cancelarViagemFaturada(double AIdAPI, const std::string& ARecurso);

    // Ravex registrations: Envia Pedidos registers the orders of key list 1 with their customer
    // type, customer, city and state, products and items; Envia Carga the vehicle's fleet
    // type, carrier and vehicle. Each id Ravex returns is kept, so a later run skips the row.
    void btnEnviaPedidosClick(TObject* Sender);
    void btnEnviaCargaClick(TObject* Sender);
    std::string OperacaoEnviaPedido(double AIdAPI, const std::string& AIntegracao);
    std::string OperacaoEnviaCarga(double AIdAPI, const std::string& AIntegracao);
    bool ObterEstado(double AIdAPI, const std::string& ARecurso);
    bool ObterCidade(double AIdAPI, const std::string& ARecurso);
    bool enviarGrupoReferencia(double AIdAPI, const std::string& ARecurso);
    bool enviarPontoReferencia(double AIdAPI, const std::string& ARecurso);
    bool enviarProdutos(double AIdAPI, const std::string& ARecurso);
    bool enviarPedido(double AIdAPI, const std::string& ARecurso);
    bool enviarItensPedido(double AIdAPI, const std::string& ARecurso);
    bool enviarTipoVeiculo(double AIdAPI, const std::string& ARecurso);
    bool localizarTransportadora(double AIdAPI, const std::string& ARecurso);
    bool enviarVeiculoRavex(double AIdAPI, const std::string& ARecurso);
    // Updates no run makes: the order's customer (PUT to its Ravex id, the id Ravex answers
    // kept) and the vehicle (PUT to the vehicle's own Ravex id with its fleet type's).
    bool alterarPontoReferencia(double AIdAPI, const std::string& ARecurso);
    bool alterarVeiculoRavex(double AIdAPI, const std::string& ARecurso);

    // Apisul SMP: the load list's trip registered as an SMP (number/year kept with it, status
    // 7), its state searched and its cancellation (both free the load list again).
    void btnApisulEnviaClick(TObject* Sender);
    void btnApisulBuscaClick(TObject* Sender);
    void btnApisulCancelaClick(TObject* Sender);
    // Keeps the outgoing SOAP request in mmRequest, the token's content left empty.
    void HTTPRIOBeforeExecute(const std::string& MethodName, std::string& SOAPRequest);

    // Routing: the routes planned since the last import become load lists with their orders
    // (one transaction per route, a route never imported twice); a route's cancellation.
    void btnProcessaRetornoClick(TObject* Sender);
    void btnCancelaRotaClick(TObject* Sender);
    std::string OperacaoRoteirizadorRetorno(double AIdAPI, const std::string& AIntegracao);
    std::string OperacaoRoteirizadorCancelaRotas(double AIdAPI, const std::string& AIntegracao);
    std::string OperacaoRoteirizadorCancelaPedidos(double, const std::string&) { return ""; }
    bool obterRotas(double AIdAPI, const std::string& ARecurso);
    bool cancelarRota(double AIdAPI, const std::string& ARecurso);
    bool cancelarPedido(double AIdAPI, const std::string& ARecurso);
    // Equipment of the plate; an unknown plate is recorded as an inconsistency and ends the run.
    double BuscaVeiculoPlaca(const std::string& placa, double empresa, double romaneio);
    // True (after logging why) when the order must not be linked.
    bool PedidoOutraEmpresa(double empresa, double pedido);
    bool PedidoJaVinculado(double empresa, double pedido);
    bool PedidoCancelado(double empresa, double pedido, double romaneio);

    // The HTTP exchange every REST operation makes (reset, authenticator kept, 30 s).
    struct TRespostaRest {
        int status = 0;
        std::string texto;
    };
    TRespostaRest ExecutaRest(const std::string& metodo, const std::string& url, const std::string& corpo,
                              bool trafegus);
    // The last REST reply's status (0 before any or when none came).
    int UltimoStatusRest() const { return ultimoStatus_; }
    // A route's items: asked of the service before the route's transaction, so no write waits on it.
    TRespostaRest BuscaItensRota(double AIdAPI, const std::string& ARecurso);
    bool obterItensRota(double AIdAPI, const std::string& ARecurso, const std::string& APlaca, double idRetornoRoterizador,
                        const TRespostaRest& r);

private:
    // What the client carries between requests of a run: the authenticator.
    enum class TAutenticador { Nenhum, Bearer, Basico } autenticador_ = TAutenticador::Nenhum;
    std::string usuarioBasico_, senhaBasico_;
    int ultimoStatus_ = 0;

    std::string Layout() const;
    void CriaQuerysRavex();
    void CriaQuerysTrafegus();
    void CriaQuerysCadastroRavex();
    void CriaQuerysApisul();
    std::unique_ptr<vs::integrations::ISMP> ProxyApisul(bool comRequisicao);
    void LogApisul(const std::string& rotulo, int status, const std::string& retorno, const std::string& envio);
    bool CadastroRavex(const void* descricao, double AIdAPI, const std::string& ARecurso, const std::string& metodo,
                       const std::function<std::string(std::string)>& endereco, const std::string& corpo,
                       const std::string& chave, const std::function<void(const std::string&)>& gravaId);
    bool LocalizacaoRavex(bool estado, double AIdAPI, const std::string& ARecurso);
    bool BuscaTrafegus(int qual, double AIdAPI, const std::string& ARecurso);
    bool RegistraTrafegus(int qual, double AIdAPI, const std::string& ARecurso);
    bool AtualizaTrafegus(int qual, double AIdAPI, const std::string& ARecurso);
    void EnviaTrafegus(double AIdAPI);
    bool CancelaRotaOuPedido(double AIdAPI, const std::string& ARecurso, bool pedido);
    void EnviaRavex(double AIdAPI);
    void EnviaItensNota(double AIdAPI, const std::string& viagem, const std::string& entrega, const std::string& idNota);
    // One Ravex operation on the REST frame; `descricao` is its row of the operations table.
    bool OperacaoRavex(const void* descricao, double AIdAPI, const std::string& ARecurso, const std::string& metodo,
                       const std::function<std::string(std::string)>& endereco, const std::string& corpo,
                       const std::string& chave, const std::function<void(const std::string&)>& gravaId);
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
// A stop's address for Trafegus: "<address>,<number>" in at most 50 characters.
std::string EnderecoTrafegus(const std::string& endereco, const std::string& numero);
