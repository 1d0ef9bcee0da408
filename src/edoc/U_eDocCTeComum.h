#pragma once
// What both e-document managers do alike with their CT-e: the selection and data checks before
// a send or resolve, the state writers, the result line, undoing the invoicing, and the
// cargo-insurance endorsement with its recording in the CT-e's, the trip order's and the MDF-e's
// insurance rows.

#include <functional>
#include <string>
#include <vector>

#include "platform/data/DBTables.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Types.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_AverbacaoSeguro.h"
#include "src/edoc/U_eDocRetorno.h"
#include "src/edoc/U_eDocSelecaoCancelamento.h"

namespace edoc_cte {

using TLog = std::function<void(const std::string&, TColor)>;

// Operation "E" (send) or "R" (resolve) on the selection (key list 1 is the selection); every
// failing check shows its warning; false when any failed.
// `cteRomaneio`: the screen was opened for a load whose exit notes have trip CT-es; the send
// then refuses a CT-e whose note is not authorised yet.
bool ValidarSelecaoCTe(TQuery* selecao, const std::string& operacao, int formaEmissao, const std::string& motivo,
                       bool cteRomaneio = false);
// The vehicle and ICMS checks before a build, reported in the log; false when any red line.
bool ValidarDadosCTe(const std::string& identificacao, int id_cte, const TLog& log);

// The export and e-mail checks: lead + the numbers of the CT-e neither authorised nor cancelled +
// fim, or the empty-selection warning; false after either.
bool SomenteAutorizadasOuCanceladas(TQuery* selecao, const std::string& lead, const std::string& fim);
const char* const kEmailLead = "Para a(s) cte(s) ";
const char* const kEmailFim =
    " selecionada(s) não é permitido envio de email! Somente é permitido enviar e-mail de CTes Autorizadas ou Canceladas! ";

// Writes the emission mode (the contingency date and reason only for FS-DA, code 5).
void GravarFormaEmissaoCTe(int id_cte, int codigo, const std::string& motivo);
void setarSituacaoCTeProcessamento(int id_cte);
void setarSituacaoCTeAutorizado(const TRetornoManager& retorno);
void setarSituacaoCTeDigitacao(int id_cte);
// Inside the replication bracket, then the CT-e package's reversal with 'G'.
void setarSituacaoCTeDenegado(int id_cte);

// "CTe: " + number + " : Resultado: " ... coloured by the outcome.
TLinhaLog ResultadoCTe(const TRetornoManager& retorno);

// A received title stops the cancellation of a CT-e.
bool ExisteTituloRecebidoCTe(int id_cte);
// The refusals before one CT-e's cancellation, its row open in `cancelamento`: not authorised,
// listed in an MDF-e that is neither in typing nor cancelled (`mdfeAtivo` gives that MDF-e's
// state, "" for none), or with a received title. Warns and answers false.
bool PodeCancelarCTe(TQuery* cancelamento, int id_cte, const std::function<std::string()>& mdfeAtivo);
double DocumentoEmitidoForaSistema(int id_cte);
// The database's cancellation (no commit); an empty justification takes the stored one, or the
// fixed text, and the one in force is handed back.
void ExecutarCancelamentoCTe(int id_cte, const std::string& data_cancelamento, std::string& justificativa);

// The database's undoing of one CT-e's invoicing: by load (romaneio true, 0 as the trip) or trip.
void DesfaturarCTe(bool romaneio, double id_cte_viagem, double id_cte);

// Endorses (or, for a cancelled CT-e, cancels the endorsement of) every CT-e of the selection.
void ProcessarAverbacaoCTe(TQuery* selecao, const TLog& log,
                           const std::function<TXMLAverbacao(unsigned char, double)>& averba = {});
void GravarRetornoAverbacaoCTe(const TXMLAverbacao& retorno, bool cancelamento, int id_cte);
// Key list 1 becomes the cancelled CT-e whose endorsement cancellation is still pending.
void SelecionarCTeAverbacaoPendente();

// The first steps of one CT-e's cancellation on either screen: its row reopened in
// Q_CancelamentoCTe, the refusals, then the CT-e in processing and the log's first line. False
// when refused.
template <class Tela>
bool PreparaCancelamentoCTe(Tela& t, int id) {
    t.Q_CancelamentoCTe->Close();
    t.Q_CancelamentoCTe->ParamByName("id_cte")->SetAsInteger(id);
    t.Q_CancelamentoCTe->Open();
    if (!PodeCancelarCTe(t.Q_CancelamentoCTe, id, [id] { return documentoEmMDFeAtivo(0, id); })) return false;
    setarSituacaoCTeProcessamento(id);
    t.exibirLog("Configurando Cancelamento...", clBlack);
    return true;
}

// The id_cte of a selection's rows.
std::vector<Variant> IdsCTe(TQuery* selecao);
// The list reopened and the rows of those CT-es ticked, the others not; it ends on its first row.
void MarcaCTes(TQuery* lista, const std::vector<Variant>& ids);

// The CT-e list a screen's CT-e actions work on: the CT-e tab's while that tab is shown, else
// the trip tab's.
template <class Tela>
TQuery* ListaCTe(Tela& t) {
    return t.TabSheetCTe->TabVisible() ? t.Q_Cte : t.Q_Viagem;
}

// After an action the CT-e list of the tab is reopened and the CT-es of the selection ticked
// again; an error goes to the log in black.
template <class Tela>
void RemarcarSelecaoCTe(Tela& t, TQuery* selecao) {
    try {
        MarcaCTes(ListaCTe(t), IdsCTe(selecao));
    } catch (const std::exception& e) {
        t.exibirLog(e.what(), clBlack);
    }
}

// The cargo-insurance endorsement of either screen: the selection's CT-es, then the cancelled ones
// whose endorsement cancellation is pending; then the CT-e list of the tab is reopened with the
// user's ticks. `status` is the screen's status step, run first for a selection with rows (empty:
// the screen runs none). An error re-marks and ends in red in the log.
template <class Tela>
void AverbarSeguroCTe(Tela& t, TQuery* selecao, const std::function<void()>& status) {
    const auto log = [&t](const std::string& texto, TColor cor) { t.exibirLog(texto, cor); };
    std::vector<Variant> marcados;
    try {
        marcados = IdsCTe(selecao);
        if (status && !selecao->IsEmpty()) status();
        ProcessarAverbacaoCTe(selecao, log);
        SelecionarCTeAverbacaoPendente();
        t.Q_CTeSelecionado->Close();
        t.Q_CTeSelecionado->Open();
        ProcessarAverbacaoCTe(t.Q_CTeSelecionado, log);
        MarcaCTes(ListaCTe(t), marcados);
    } catch (const EAbort&) {
        RemarcarSelecaoCTe(t, selecao);
    } catch (const std::exception& e) {
        RemarcarSelecaoCTe(t, selecao);
        t.exibirLog(e.what(), clRed);
    }
}

// "Averbar Seguro" of the CT-e and trip tabs: refused while the screen has lost its control of
// the service; otherwise the ticked CT-es are endorsed without the status step. Errors end here.
template <class Tela>
void BotaoAverbarSeguro(Tela& t) {
    if (t.FSemControle) {
        MessageDlg("Atenção! \"Não poder ser efetuada a Averbação do Documento Fiscal\"! Processo sem Controle.", mtWarning,
                   {mbOK});
        return;
    }
    try {
        t.limparLog();
        t.exibirLog("Iniciando processo de Averbação Seguro CTe...", clBlack);
        AverbarSeguroCTe(t, t.selecionarCTe(), {});
    } catch (const std::exception&) {
    }
}

}  // namespace edoc_cte
