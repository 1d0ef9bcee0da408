#pragma once
// The NFS-e of both e-document managers: the RPS go through the manager service's NFS-e API
// whichever screen issues them (the in-process components cover NF-e, CT-e and MDF-e only), so
// the batch send, the resolve, the consults, the discard, the e-mail and the XML export are one
// piece of code that each screen runs with its own log, buttons and note-state writers.

#include <functional>
#include <string>

#include "platform/ui/Types.h"
#include "src/core/Rotinas.h"
#include "src/core/U_KODRU.h"

class TComponent;
class TDataSource;
class TQuery;
class TWinControl;
class TcxGrid;
class TcxGridDBTableView;
class TClienteManagerEdoc;
struct TNFe;

// What the NFS-e operations use of the screen they run on.
struct TTelaNFSe {
    TComponent* dono = nullptr;                 // owner of the modal key dialog
    TClienteManagerEdoc* manager = nullptr;     // the screen's manager-service client
    std::string cidade;                         // the company's city as registered
    std::string cnpj;                           // the company's CNPJ, digits only
    std::string impressora;                     // the RPS printer line's printer, empty for none
    std::function<void(const std::string&, TColor)> log;
    std::function<void()> limparLog;
    std::function<void(bool habilitar, bool extras)> habilitarBotoes;
    // the note's state writers
    std::function<void(int id_nota)> processamento, digitacao, denegada;
    std::function<void(const TRetornoManager&)> autorizada;
    std::function<void(const std::string& chave, const std::string& protocolo, const std::string& data, int id_nota)>
        cancelada;
    // downloads a file the service rendered (its address, the target path)
    std::function<void(const std::string& url, const std::string& arquivo)> baixar;
    // ticks the treated rows again after the list is reopened
    std::function<void(TQuery* tratadas)> remarcar;
};

// What both screens hand the NFS-e steps alike: the owner, the client, the company's city and
// CNPJ from the screen's parameters, the log, the buttons, the note-state writers and the
// re-marking. Each screen adds its printer, its cancellation writer and, where it has one, its
// download.
template <class Tela>
TTelaNFSe TelaNFSeDe(Tela& t, TClienteManagerEdoc& manager) {
    TTelaNFSe n;
    n.dono = &t;
    n.manager = &manager;
    const bool parametros = t.Q_Parametros->Active() && !t.Q_Parametros->IsEmpty();
    n.cidade = parametros ? t.Q_Parametros->FieldByName("CIDADE")->AsString() : std::string();
    n.cnpj = SomenteNumeros(parametros ? t.Q_Parametros->FieldByName("CNPJ")->AsString() : std::string());
    n.log = [&t](const std::string& texto, TColor cor) { t.exibirLog(texto, cor); };
    n.limparLog = [&t] { t.limparLog(); };
    n.habilitarBotoes = [&t](bool h, bool e) { t.habilitarBotoes(h, e); };
    n.processamento = [&t](int id) { t.setarSituacaoNFeProcessamento(id); };
    n.digitacao = [&t](int id) { t.setarSituacaoNFeDigitacao(id); };
    n.denegada = [&t](int id) { t.setarSituacaoNFeDenegada(id); };
    n.autorizada = [&t](const TRetornoManager& r) { t.setarSituacaoNFeAutorizada(r); };
    n.remarcar = [&t](TQuery* q) { t.remarcarSelecaoNFSe(q); };
    return n;
}

// The NFS-e send ("E") or resolve ("R") of either screen: the selection check, the screen's status
// step for a selection with rows (empty: none), the batch, the treated rows re-marked; an error
// ends in red in the log.
template <class Tela>
void AcaoLoteNFSe(Tela& t, TQuery* selecao, const std::string& operacao, const std::function<void()>& status) {
    try {
        if (!t.validarSelecaoNFe(selecao, operacao)) return;
        if (status && !selecao->IsEmpty()) status();
        t.limparLog();
        if (operacao == "E") t.NFSe().enviarLoteNFSe(selecao);
        else t.NFSe().resolverLoteNFSe(selecao);
        t.exibirLog("", clBlack);
        t.remarcarSelecaoNFSe(selecao);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        t.exibirLog(e.what(), clRed);
    }
}

class TNFSeManagerEdoc {
public:
    explicit TNFSeManagerEdoc(TTelaNFSe tela) : t_(std::move(tela)) {}

    // The fields every NFS-e consult asks for.
    static const char* const CamposConsulta;

    void gerarNFSe(TNFe& nota);
    // One batch of the selected notes, then each reply line into its note's state.
    void enviarLoteNFSe(TQuery* selecao);
    // Each selected note consulted by its integration id, then by its RPS.
    void resolverLoteNFSe(TQuery* selecao);

    std::string consultarNFSePorHandle(const std::string& handle);
    std::string consultarNFSePorIntegracao(const std::string& id);
    std::string consultarNFSePorRps(const std::string& cnpj, const std::string& rps, const std::string& serie);
    // The consult of an RPS the service already had, named in the batch's reply line.
    std::string consultarNFSeExistente(const std::string& linha);
    std::string buscarHandleNFSe(double id_nota);
    void descartarNFSe(double id_nota);
    // One consult reply (its first line) as an outcome.
    TRetornoManager lerRetornoNFSe(const std::string& resposta);
    void setarSituacaoNFSe(const TRetornoManager& retorno);
    static bool nfseLocalizada(const std::string& resposta);

    // The cancellation request of one note at the service and the note's state as the service
    // then reports it (the outcome's situacao is "C" only when the service says so).
    TRetornoManager cancelarNFSe(int id_nota, const std::string& numero, const std::string& serie);

    void enviarEmailNFSe(int id_nota, const std::string& nome_dest, const std::string& numero_documento,
                         double id_entidade_dest);
    bool verificaSelecaoReenviarEmailNFSe(TQuery* selecao);
    // The question and the e-mails of the selection; the buttons are enabled at the end.
    void gerenciaReenvioemailsNFSe(TQuery* selecao);
    void gerenciaEnvioemailsNFSe(TQuery* selecao);

    // The authorised XML of one note into the folder, named after its number.
    void exportarXMLNFSe(int id_nota, const std::string& pasta);

private:
    void log(const std::string& texto, TColor cor) {
        if (t_.log) t_.log(texto, cor);
    }
    TClienteManagerEdoc& m();
    TTelaNFSe t_;
};

// Downloads the file at an http(s) address the manager service gave into the path.
void baixarArquivoManager(const std::string& url, const std::string& arquivo);

// The NFS-e list of a screen's NFS-e tab (Q_NFSe: the exit notes of the key list numbered by its
// parameter, ticked when in processing or typing) with its grid cxGridNFSeDBTb.
TQuery* criarListaNFSe(TComponent* dono, TWinControl* aba, TDataSource*& ds, TcxGrid*& grade, TcxGridDBTableView*& visao);
// The ticked rows' notes into key list 1.
void selecaoMarcadaNFSe(TQuery* lista);
// The list reopened with the treated notes ticked again.
void remarcarListaNFSe(TQuery* lista, TQuery* tratadas);
