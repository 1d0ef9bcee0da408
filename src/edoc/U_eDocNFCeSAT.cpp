// The CF-e SAT operations of the managers over the SAT client: send, re-send with realignment
// and cancellation.

#include <memory>

#include "platform/data/DBTables.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "src/edoc/U_SAT.h"
#include "src/edoc/U_eDoc.h"
#include "src/edoc/U_eDocComum.h"
#include "src/edoc/U_eDocNFCe.h"

namespace {

const std::string kLinha = "----------------------------------------";

}  // namespace

// Failures do not leave this method as exceptions: they are logged and put in descricaoRetorno, so
// a caller must judge the result by situacao. When EnviaCFePeloSAT is false the result comes back
// untouched and nothing is logged.
TRetornoManager TEdocNFCe::EnviarCFeSAT(double id, TRichEdit* mmFita, const TFormaEmissao& forma, TTipoEnvioNFCe) {
    TRetornoManager r;
    if (!EnviaCFePeloSAT()) return r;
    auto l = [&](const std::string& t) { linha(t, mmFita, id); };
    std::unique_ptr<TSAT> sat;
    try {
        sat = std::make_unique<TSAT>(id, FtipoConexao);
        l("");
        l(kLinha);
        l("Início do Envio da CFe ao SAT");
        l(" ");
        setarSituacaoNFCeProcessamento(id);
        const int cst900 = TGeradorTX2NFCe::existeCST900(id) ? 1 : 0;
        l("   Enviando arquivo...");
        TNFCe cfe;
        cfe.id_NFCe = id;
        cfe.TipoEnvio = TeCFE;
        r = sat->enviarCFESat(cst900, cfe, Q_Parametros_NFCe_DBE(), mmFita);
        l("   Aguardando retorno do SAT...");
        l("   Processando retorno do SAT...");
        // Picks the log colour. "A" is green; with forma.codigo 1 every other situation is red;
        // with other codes "R" and "C" are still green and the rest red. So "R" prints red for
        // codigo 1 and green for codigo 2.
        if (r.situacao == "A") {
            fita(mmFita, clGreen, true);
            l("   Autorizado o uso da CFe");
        } else if (forma.codigo == 1 || (r.situacao != "R" && r.situacao != "A" && r.situacao != "C")) {
            fita(mmFita, clRed, true);
            l("   " + r.descricaoRetorno);
        } else {
            fita(mmFita, clGreen, true);
            l("   " + r.descricaoRetorno);
        }
        fita(mmFita, clBlack, false);
    } catch (const std::exception& e) {
        fita(mmFita, clRed, true);
        l(std::string("   ") + e.what());
        // If the send itself threw, r was never assigned, so this text is the one field filled in.
        r.descricaoRetorno = e.what();
    }
    fita(mmFita, clBlack, false);
    l(" ");
    l("Término do Envio da CFe ao SAT");
    l(kLinha);
    return r;
}

bool TEdocNFCe::ReenviarCFe(double id, TRichEdit* mmFita, const TFormaEmissao& forma, const std::string&,
                            TTipoEnvioNFCe) {
    // The SAT is asked about the coupon before anything is sent, so one it already holds as "A" or
    // "C" is not sent a second time.
    abrirCupom(id);
    TRetornoManager r;
    try {
        TSAT sat(id, FtipoConexao);
        r = sat.ConsultarCFeSAT();
    } catch (const TRegistroNaoEncontrado&) {
        // Not being found is the normal case for a coupon that never arrived: the blank result
        // falls through to the send below.
        r = TRetornoManager();
    } catch (const std::exception& e) {
        // Any other failure leaves the coupon's state unknown, so the method stops here instead of
        // sending.
        throw Exception(e.what());
    }
    if (r.situacao == "A" || r.situacao == "C") {
        linha("Atualização realizada!", mmFita, id);
        linha(r.descricaoRetorno, mmFita, id);
        // The coupon is opened again only when the situation loaded at the start differs from the
        // one the SAT gave.
        if (qNFCe_->FieldByName("SITUACAO")->AsString() != r.situacao) abrirCupom(id);
        return true;
    }
    // A coupon left in "P" goes back to typing first; EnviarCFeSAT then marks it as in processing
    // again.
    if (qNFCe_->FieldByName("SITUACAO")->AsString() == "P") setarSituacaoNFCeDigitacao(id);
    return EnviarCFeSAT(id, mmFita, forma, TeCFE).situacao == "A";
}

void TEdocNFCe::CancelarCFe(double id, const std::string& chave, const std::string& Justificativa, TRichEdit* mmFita,
                            const std::string& UserName, TTipoEnvioNFCe) {
    auto l = [&](const std::string& t) { linha(t, mmFita, id); };
    std::unique_ptr<TSAT> sat = std::make_unique<TSAT>(id, FtipoConexao);
    l(kLinha);
    l("Cancelando CFe...");
    qCancelamento_->Close();
    qCancelamento_->ParamByName("P_ID_CUPOM")->SetValue(Variant(id));
    qCancelamento_->Open();
    if (qCancelamento_->FieldByName("SITUACAO")->AsString() != "A") {
        MessageDlg("Atenção! Somente é permitido cancelar um CFe-SAT na situação \"Autorizada\"!", mtWarning, {mbOK});
        fita(mmFita, clBlack, false);
    } else {
        TDatabase& db = BancoPDV();
        try {
            // Taken once, outside the lambda, so that the rehearsal and the final write use the
            // same moment.
            const std::string quando = FormatDateTime("dd/mm/yyyy hh:nn:ss", fDataServidor());
            const auto marcaCancelado = [&] {
                if (caixaFechadoCupom(id)) throw Exception("Fechamento de caixa já realizado.");
                setarSituacaoCupomCancelado(quando, Justificativa, UserName, id);
            };
            // The database step goes first through EnsaiaNoBanco: an exception leaving it, such as
            // the one for a closed cash register, skips the request to the SAT, whose cancellation
            // a local rollback could not undo.
            edoc_comum::EnsaiaNoBanco(&db, marcaCancelado);
            TRetornoManager r = sat->CancelarCFESAT(chave, "Cancelamento da CFe.");
            // Without a "C" from the SAT, GravaNoBanco is not reached and the refusal is only
            // logged.
            if (r.situacao != "C") {
                fita(mmFita, clRed, true);
                l("   " + r.descricaoRetorno);
            } else {
                edoc_comum::GravaNoBanco(&db, marcaCancelado);
                fita(mmFita, clGreen, true);
                l("   Evento Registrado e Vinculado a CFe!");
            }
        } catch (const std::exception& e) {
            const std::string m = e.what();
            if (db.InTransaction()) db.Rollback();
            MessageDlg("Ocorreu um erro durante o cancelamento do Cupom! " + m, mtError, {mbOK});
            fita(mmFita, clRed, true);
            l("   " + m);
            fita(mmFita, clBlack, false);
            // The user has already seen the message, so the silent abort exception just stops the
            // caller; the closing line of the log is not written on this path.
            Abort();
        }
    }
    l(kLinha);
}
