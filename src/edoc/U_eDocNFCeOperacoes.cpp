// The coupon operations after a send: consult, resolve, realign and re-send, cancel, discard,
// void, print, preview, e-mail and the authorised XML.

#include <memory>
#include <utility>
#include <vector>

#include "platform/data/DBTables.h"
#include "platform/os/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ShellAPI.h"
#include "src/edoc/U_ControleTipoDocumento.h"
#include "src/edoc/U_SAT.h"
#include "src/edoc/U_eDoc.h"
#include "src/edoc/U_eDocComum.h"
#include "src/edoc/U_eDocNFCe.h"

namespace {

using QueryPtr = std::unique_ptr<TQuery, TComponentFree>;

// The query comes back with its parameters unbound and not yet run: the caller binds them, then
// calls Open for a SELECT or ExecSQL for a write. The pointer frees it on every exit, exceptions
// included.
QueryPtr Pdv(const std::string& sql) {
    BancoPDV();
    QueryPtr q(new TQuery(nullptr));
    q->DatabaseName = ConexaoPDV;
    q->SQL.SetText(sql);
    return q;
}

// The search is case-sensitive, so callers that want to ignore case pass text already put through
// AnsiUpperCase.
bool Contem(const std::string& t, const std::string& p) { return t.find(p) != std::string::npos; }

const std::string kLinha = "----------------------------------------";

// Fields of an event reply by position; the last one runs to the end.
std::vector<std::string> Campos(const std::string& r, const std::string& d, int n) {
    // The result has exactly n elements whatever the reply looks like, so callers can index c[0]
    // to c[2] without a check. With "|" as delimiter and n = 3, "135|101|Evento|ok" gives "135",
    // "101" and "Evento|ok", while "erro" gives "erro" and two empty texts.
    std::vector<std::string> out;
    std::string resto = r;
    for (int i = 0; i < n - 1; ++i) {
        // An empty delimiter would be found at position 0 and yield empty fields, so it counts as
        // not found and the whole reply lands in the first field.
        size_t p = d.empty() ? std::string::npos : resto.find(d);
        if (p == std::string::npos) {
            out.push_back(resto);
            // Clearing the rest keeps the text just stored from being repeated in the fields that
            // follow.
            resto.clear();
            continue;
        }
        out.push_back(resto.substr(0, p));
        resto = resto.substr(p + d.size());
    }
    out.push_back(resto);
    return out;
}

}  // namespace

// The coupon id is ignored: the log lines and the consultation both receive 0. The reply is handed
// back for the caller to act on, and this method itself calls none of the methods that set the
// coupon's state.
TRetornoManager TEdocNFCe::ConsultarNFCe(double, const std::string& chave, TRichEdit* mmFita, TTipoEnvioNFCe tipo) {
    linha(kLinha, mmFita, 0);
    linha("Consultando NFCe...", mmFita, 0);
    linha("   Aguardando retorno da SEFAZ...", mmFita, 0);
    TRetornoManager r;
    consultarNFCePorChave(chave, tipo, r, 0);
    linha("   " + r.descricaoRetorno, mmFita, 0);
    linha("Término da Consulta.", mmFita, 0);
    linha(kLinha, mmFita, 0);
    return r;
}

// Asks the service to settle a coupon left between sending and a final state, then brings the
// local state into line. Failures of the resolve step are logged and not raised, so the caller
// learns the outcome from the returned text or by consulting again.
std::string TEdocNFCe::ResolverNFCe(double id_cupom, const std::string& chave, TRichEdit* mmFita, TTipoEnvioNFCe tipo) {
    const std::string W = tipo == teNFCE ? "NFCe" : "NFe";
    std::string resultado;
    linha(kLinha, mmFita, 0);
    linha("Consultando a " + W + "...", mmFita, 0);
    TRetornoManager r;
    consultarNFCePorChave(chave, tipo, r, id_cupom);
    const std::string s = r.situacao;
    // The state tested is the one the service has just reported, not the one stored in the
    // database. A final state such as "A" or "C" goes to the message and the result stays empty.
    if (s != "P" && s != "REGISTRADA" && s != "ENVIADA" && s != "RECEBIDA" && s != "REJEITADA") {
        linha("Somente os Cupons com a situação em: Processamento, Registrado, Enviado ou Recebido podem ser resolvidos!",
              mmFita, 0);
    } else {
        try {
            linha("Resolvendo...", mmFita, 0);
            const std::string resposta =
                clienteNFCe_.Post("/ManagerAPIWeb/" + servico(tipo) + "/resolve", {{"chaveNota", chave}});
            // The reply is stored before validaException can raise, so the caller still receives
            // the text of a refused resolve; ReenviarNFCe hands it to TratarRejeicaoManagerNFCe.
            // If Post itself raises, the result is empty.
            resultado = TF_SAT::ReplaceCaracteres(resposta);
            clienteNFCe_.validaException(resposta);
            // The first consultation is out of date after the resolve, so the coupon is consulted
            // again before its state is written.
            consultarNFCePorChave(chave, tipo, r, id_cupom);
            atualizarSituacaoNFCe(r, mmFita, tipo);
            linha(r.descricaoRetorno, mmFita, 0);
        } catch (const std::exception& e) {
            const std::string m = e.what();
            linha("   " + m, mmFita, 0);
            // The flag is rewritten on each failure, to true or false, and a successful resolve
            // leaves it as it was.
            exceptionStandBy = Contem(AnsiUpperCase(m), "ESPDMANNFCESTANDBYEXCEPTION");
            // The document is kept in the service when the failure says that its handle was not
            // found, that the manager is in contingency mode or that it is on stand-by. Any other
            // failure leads to a discard.
            if (!Contem(m, "EspdManNFCeHandleNotFoundException") && !Contem(m, "O ManagerEdoc está em modo de contingência") &&
                !Contem(m, "EspdManNFCeStandByException")) {
                // A failed discard is only logged, so that the return of the coupon to its typing
                // state below still takes place.
                try {
                    DescartarNFCe(id_cupom, chave, mmFita, tipo);
                } catch (const std::exception& d) {
                    linha(std::string("   ") + d.what(), mmFita, 0);
                }
            }
            // This runs after every failure caught here, whether the discard was skipped, done or
            // refused. It stands outside the inner try, so an error in it reaches the caller.
            setarSituacaoNFCeDigitacao(id_cupom);
        }
    }
    linha(kLinha, mmFita, 0);
    return resultado;
}

void TEdocNFCe::TratarRejeicaoManagerNFCe(const std::string& retorno, double idCupom) {
    const std::string u = AnsiUpperCase(retorno);
    // Only a late emission date or a stand-by reply concerns the offline flag; for any other text,
    // the empty one included, the database is not touched.
    if (!Contem(u, "DATA-HORA DE EMISSAO ATRASADA") && !Contem(u, "ESPDMANNFCESTANDBYEXCEPTION")) return;
    // The test for 1 in the WHERE clause means that a second call for the same coupon changes no
    // row.
    QueryPtr q = Pdv("UPDATE kodru_pdv.cupom SET resolver_contingencia_offline = 0 WHERE id_cupom = :id "
                     "AND resolver_contingencia_offline = 1");
    q->ParamByName("id")->SetValue(Variant(idCupom));
    q->ExecSQL();
}

// The state reported by the service decides the route: authorised or cancelled only repairs the
// local state, an intermediate one is resolved, another known one is just consulted again, and an
// unknown coupon is sent. Sending only in the last case avoids a second transmission of a coupon
// the service already holds.
bool TEdocNFCe::ReenviarNFCe(double idCupom, TRichEdit* mmFita, const TFormaEmissao& forma, const std::string& UserName,
                             TTipoEnvioNFCe tipo, int docPendente) {
    abrirCupom(idCupom);
    const std::string chave = Trim(qNFCe_->FieldByName("CHAVE_ACESSO")->AsString());
    if (chave.empty()) return false;
    // Both values are copied before the calls below, so the later decisions compare the service's
    // answer with the coupon as it stood on entry.
    const std::string situacao = qNFCe_->FieldByName("SITUACAO")->AsString();
    const std::string ignorado = qNFCe_->FieldByName("SITUACAO_CUPOM_IGNORADO")->AsString();
    auto l = [&](const std::string& t) { linha(t, mmFita, idCupom); };
    TRetornoManager r;
    consultarNFCePorChave(chave, tipo, r, idCupom);
    const std::string s = r.situacao;
    if (s == "A") {
        // With "P" stored and "A" reported, the authorisation is written and the result is true;
        // with "A" on both sides the result is true and nothing is written.
        if (situacao != "A") {
            l("O Cupom está AUTORIZADO na SEFAZ e no sistema não. Será feita a atualização da situação no sistema.");
            setarSituacaoNFCeAutorizada(r);
            l("Atualização realizada!");
            l(r.descricaoRetorno);
        }
        return true;
    }
    if (s == "C") {
        if (situacao != "C") {
            l("O Cupom está CANCELADO na SEFAZ e no sistema não. Será feita a atualização da situação no sistema.");
            // The cancellation date comes from the service's reply, not from the current clock.
            // The result is false even after the repair, because no authorised document exists.
            setarSituacaoCupomCancelado(r.dataCancelamento, "Cancelamento da NFCe", UserName, idCupom);
            l("Atualização realizada!");
            l(r.descricaoRetorno);
        }
        return false;
    }
    if (s == "RECEBIDA" || s == "ENVIADA" || s == "REGISTRADA" || s == "P") {
        const std::string resolve = ResolverNFCe(idCupom, chave, mmFita, tipo);
        if (docPendente == 1) TratarRejeicaoManagerNFCe(resolve, idCupom);
        // ResolverNFCe fills its own reply object, so r still holds the state from before the
        // resolve and must be read again for the final test.
        consultarNFCePorChave(chave, tipo, r, idCupom);
        atualizarSituacaoNFCe(r, mmFita, tipo);
        return r.situacao == "A";
    }
    // A known state outside the groups above, such as "REJEITADA", ends here without a new send,
    // and the result depends on the text of the fresh consultation.
    if (!s.empty()) {
        consultarNFCePorChave(chave, tipo, r, idCupom);
        l(r.descricaoRetorno);
        return !Contem(AnsiUpperCase(r.descricaoRetorno), "EXCEPTION");
    }
    // The service does not know the coupon.
    if (situacao == "P") setarSituacaoNFCeDigitacao(idCupom);
    // The local copy still holds the state read on entry, so a coupon that came in as "P" does not
    // take this branch. One stored as "I" and not ignored is marked as not transmitted instead of
    // being sent.
    if (ignorado == "N" && situacao == "I") {
        setarSituacaoNFCeNaoTransmitido(idCupom);
        l("Documento Não encontrado. Cupom foi ANULADA");
        return false;
    }
    return EnviarNFCe(idCupom, mmFita, forma, tipo);
}

bool TEdocNFCe::caixaFechadoCupom(double id) {
    // A closing of the same point of sale at or after the coupon's creation counts. For a coupon
    // created at 10:00, a closing at 18:00 gives true and one at 08:00 that day gives false. An
    // unknown coupon matches no row and gives false.
    QueryPtr q = Pdv("SELECT COUNT(*) FROM kodru_pdv.fechamento f, kodru_pdv.cupom c WHERE c.id_cupom = :id "
                     "AND f.sequencial_pdv = c.sequencial_pdv AND f.data_fechamento >= c.criacao_data");
    q->ParamByName("id")->SetValue(Variant(id));
    q->Open();
    return q->Fields.Fields(0)->AsInteger() > 0;
}

void TEdocNFCe::gravarProtocoloCancelamentoNFCe(double id, const std::string& protocolo) {
    try {
        QueryPtr q = Pdv("BEGIN UPDATE kodru_pdv.cupom SET cancelamento_protocolo = :protocolo WHERE id_cupom = :id; "
                         "COMMIT; END;");
        q->ParamByName("protocolo")->SetAsString(protocolo);
        q->ParamByName("id")->SetValue(Variant(id));
        q->ExecSQL();
    } catch (const std::exception& e) {
        // The error is raised again with the failed step named, and CancelarNFCe shows this text
        // in its box and on the tape.
        throw Exception("Ocorreu o seguinte erro ao atualizar no banco de dados o XML de cancelamento: " +
                        std::string(e.what()));
    }
}

// The local checks come before the service call, and the definite local write comes only after the
// service confirms the cancellation. A coupon that is not "A" gets a warning and a normal return,
// while a failure inside the try ends in Abort.
void TEdocNFCe::CancelarNFCe(double id, const std::string& chave, const std::string& Justificativa, TRichEdit* mmFita,
                             const std::string& UserName, TTipoEnvioNFCe tipo) {
    const std::string W = tipo == TeNFE ? "NFe" : "NFCe";
    auto l = [&](const std::string& t) { linha(t, mmFita, id); };
    l(kLinha);
    l("Cancelando " + W + "...");
    // The query is closed first so that Open runs again with the new id and does not keep the
    // previous coupon's row.
    qCancelamento_->Close();
    qCancelamento_->ParamByName("P_ID_CUPOM")->SetValue(Variant(id));
    qCancelamento_->Open();
    if (qCancelamento_->FieldByName("SITUACAO")->AsString() != "A") {
        MessageDlg("Atenção! Somente é permitido cancelar uma nota fiscal de consumidor eletrônica na situação "
                   "\"Autorizada\"!",
                   mtWarning, {mbOK});
    } else {
        TDatabase& db = BancoPDV();
        try {
            // The time is read once, so each run of marcaCancelado writes the same cancellation
            // moment.
            const std::string quando = FormatDateTime("dd/mm/yyyy hh:nn:ss", fDataServidor());
            const auto marcaCancelado = [&] {
                // The check sits inside the lambda, so it is repeated with the definite write; a
                // till closed while the service was answering is still noticed.
                if (caixaFechadoCupom(id)) throw Exception("Fechamento de caixa já realizado.");
                setarSituacaoCupomCancelado(quando, Justificativa, UserName, id);
            };
            // The closed-till check and the coupon update are handed over here before the request,
            // so an exception from them stops the cancellation while the service has not yet been
            // called.
            edoc_comum::EnsaiaNoBanco(&db, marcaCancelado);
            // The reason goes as one encoded form field, so "&" or "=" in it cannot add fields.
            const std::string resposta = clienteNFCe_.Post(
                "/ManagerAPIWeb/" + servico(tipo) + "/cancela",
                {{"ChaveNota", qCancelamento_->FieldByName("CHAVE_ACESSO")->AsString()},
                 {"Justificativa", Justificativa},
                 {"CNPJ", parametro("CNPJ")},
                 {"Grupo", parametro("EDOC_GRUPO")}});
            // A reply that reports an exception must raise here, before its text is split as
            // though it held protocol, code and description.
            clienteNFCe_.validaException(resposta);
            const auto c = Campos(resposta, clienteNFCe_.delimitador, 3);
            TRetornoManager r;
            r.protocoloCancelamento = c[0];
            r.codigoRetorno = c[1];
            r.descricaoRetorno = c[2];
            // The consultation below receives r by reference and may replace the description, so
            // the text of the cancellation reply is kept for the tape.
            const std::string T = r.descricaoRetorno;
            if (tipo == teNFCE || tipo == TeNFE) consultarNFCePorChave(chave, tipo, r, id);
            // The cancellation reply does not set situacao; only the consultation can. Without a
            // reported "C", the local coupon stays as it is and the reply is shown in red.
            if (r.situacao != "C") {
                fita(mmFita, clRed, true);
                l("   " + T);
            } else {
                // State and protocol are passed as one unit of work, state first, so that a
                // failure in either reaches the handler below.
                edoc_comum::GravaNoBanco(&db, [&] {
                    marcaCancelado();
                    gravarProtocoloCancelamentoNFCe(id, r.protocoloCancelamento);
                });
                fita(mmFita, clGreen, true);
                l("   Evento Registrado e Vinculado a " + W + "!");
            }
        } catch (const std::exception& e) {
            const std::string m = e.what();
            // The failure may come from the service, outside a transaction, or from a database
            // step, so the rollback happens only if a transaction is still open.
            if (db.InTransaction()) db.Rollback();
            MessageDlg("Ocorreu um erro durante o cancelamento do Cupom! " + m, mtError, {mbOK});
            fita(mmFita, clRed, true);
            l("   " + m);
            // The colour is put back here as well, because Abort leaves the method before the
            // closing lines at its end.
            fita(mmFita, clBlack, false);
            // Abort raises the silent exception: the user has already seen the box, yet the
            // caller's remaining steps do not run.
            Abort();
        }
    }
    fita(mmFita, clBlack, false);
    l(kLinha);
}

void TEdocNFCe::DescartarNFCe(double id, const std::string& chave, TRichEdit* mmFita, TTipoEnvioNFCe tipo) {
    const std::string W = tipo == teNFCE ? "NFCe" : "NFe";
    linha(kLinha, mmFita, id);
    linha("   Descartando " + W + "...", mmFita, id);
    std::string resposta;
    try {
        resposta = clienteNFCe_.Post("/ManagerAPIWeb/" + servico(tipo) + "/descarta", {{"chaveNota", chave}});
        clienteNFCe_.validaException(resposta);
    } catch (const std::exception& e) {
        // A failed call and an error reported in the reply both leave with the same prefix, so
        // ResolverNFCe can log either as it is.
        throw Exception("Problemas ao descartar no Manager e-Doc! " + std::string(e.what()));
    }
    linha("   " + resposta, mmFita, id);
    clienteNFCe_.validaException(resposta);
    linha(kLinha, mmFita, id);
}

TRetornoManager TEdocNFCe::InutilizarNFCe(const std::string& Serie, const std::string& NotaIni,
                                          const std::string& NotaFin, const std::string& motivo, bool MostrarExcecao,
                                          TTipoEnvioNFCe tipo) {
    TRetornoManager r;
    // The request carries two digits of the year by the database clock, so 2025 goes as "25".
    const std::string ano = FormatDateTime("yy", ServerDate());
    const std::string resposta = clienteNFCe_.Post("/ManagerAPIWeb/" + servico(tipo) + "/inutiliza",
                                                   {{"Ano", ano},
                                                    {"Serie", Serie},
                                                    {"NFIni", NotaIni},
                                                    {"NFFin", NotaFin},
                                                    {"CNPJ", parametro("CNPJ")},
                                                    {"Justificativa", motivo}});
    const auto c = Campos(resposta, clienteNFCe_.delimitador, 3);
    r.protocolo = c[0];
    r.codigoRetorno = c[1];
    r.descricaoRetorno = c[2];
    r.retorno_completo = resposta;
    // When this raises, the caller does not receive r. With MostrarExcecao false, the caller must
    // judge the outcome from codigoRetorno and retorno_completo.
    if (MostrarExcecao) VerificaRejeicaoManager(resposta);
    return r;
}

// The meaning of the result depends on the route: a PDF address, the service's reply to a print
// request, or an empty text when nothing was requested. The coupon id is not used.
std::string TEdocNFCe::ImprimirNFe_NFCeManagerEdoc(const std::string&, const std::string& chave, TTipoEnvioNFCe tipo,
                                                   const std::string& TipoImpressao) {
    if (Trim(chave).empty()) return std::string();
    try {
        // PreviewNFCe builds this same path again to open the file, so a change to the name must
        // be made in both places.
        const std::string arquivo = PastaTemporaria() + chave + ".pdf";
        const std::string k = TClienteManagerEdoc::Codifica(chave);
        const std::string forma = parametro("FORMA_IMPRESSAO");
        const std::string impressora = parametro("NFCE_IMPRESSORA");
        // The NF-e route ignores FORMA_IMPRESSAO and always asks for a PDF address. The file is
        // opened only if the download succeeded, but the address is returned either way.
        if (tipo != teNFCE) {
            const std::string url = Trim(clienteNFCe_.Get("/ManagerAPIWeb/nfe/imprime?chavenota=" + k + "&url=1&ModoImpressao=PDF"));
            if (BaixaArquivoURL(url, arquivo)) ShellExecute(nullptr, "open", arquivo, "", "", SW_HIDE);
            return url;
        }
        // With form "E" the service does the printing itself and no file reaches this machine. The
        // printer field is left out when none is configured, so an empty name is not sent.
        if (forma == "E" && TipoImpressao == "R")
            return clienteNFCe_.Get("/ManagerAPIWeb/nfce/imprime?ChaveNota=" + k + "&Url=0&ModoImpressao=impressora" +
                                    (impressora.empty() ? std::string() : "&Impressora=" + TClienteManagerEdoc::Codifica(impressora)) +
                                    "&quantidade=1&TextoLivre=SEGUNDA%20VIA");
        if (forma == "P" && TipoImpressao == "R")
            return clienteNFCe_.Post("/ManagerAPIWeb/printmanager", {{"chave", chave},
                                                                     {"Visao", "TspdNFCe"},
                                                                     {"sincronizadopm", "0"},
                                                                     {"cnpj", parametro("CNPJ")},
                                                                     {"grupo", parametro("EDOC_GRUPO")}});
        // With form "L" the PDF is downloaded and sent to the local printer by the shell's "print"
        // verb. Only type "R" adds the second-copy text.
        if (forma == "L") {
            const std::string url = Trim(clienteNFCe_.Get("/ManagerAPIWeb/nfce/imprime?chavenota=" + k + "&url=1" +
                                                          (TipoImpressao == "R" ? "&TextoLivre=SEGUNDA%20VIA" : "")));
            if (BaixaArquivoURL(url, arquivo)) ShellExecute(nullptr, "print", arquivo, "", "", SW_HIDE);
            return url;
        }
        // Combinations not handled above, such as form "E" with type "I", make no print request
        // and give an empty text.
        return std::string();
    } catch (const std::exception& e) {
        throw Exception(e.what());
    }
}

void TEdocNFCe::ImprimirNFCe(const std::string& chave, TRichEdit*) { ImprimirNFe_NFCeManagerEdoc("", chave, teNFCE, "R"); }

void TEdocNFCe::PreviewNFCe(const std::string& chave, TRichEdit* mmFita) {
    linha(kLinha, mmFita, 0);
    linha("  Gerando PDF...", mmFita, 0);
    ImprimirNFe_NFCeManagerEdoc("", chave, TeNFE, "I");
    ShellExecute(nullptr, "open", PastaTemporaria() + chave + ".pdf", "", "", SW_SHOWNORMAL);
    linha(kLinha, mmFita, 0);
}

void TEdocNFCe::EnviarEmailNFCe(double, const std::string& Emails, const std::string& chave, TRichEdit* mmFita,
                                TTipoEnvioNFCe tipo) {
    if (Emails.empty()) return;
    linha(kLinha, mmFita, 0);
    linha("Enviando e-mail...", mmFita, 0);
    std::string resposta;
    // The closing lines are written by a destructor so that they also appear when the call or the
    // check below raises. It holds references, so it logs the reply as it stands at the end, and
    // it must be declared after resposta to be destroyed before it.
    struct Fim {
        TEdocNFCe* t;
        TRichEdit* f;
        const std::string& r;
        const std::string& e;
        ~Fim() {
            t->linha("   " + r, f, 0);
            t->linha("   E-mail enviado para: " + e, f, 0);
            t->linha(kLinha, f, 0);
        }
    } fim{this, mmFita, resposta, Emails};
    resposta = clienteNFCe_.PostEmail("/ManagerAPIWeb/" + servico(tipo) + "/email",
                                      {{"EmailDestinatario", Emails}, {"ChaveNota", chave}});
    clienteNFCe_.validaException(resposta);
}

void TEdocNFCe::RecuperarXMLNFCe(const std::string& chave, TRichEdit* mmFita, double id_Cupom, TTipoEnvioNFCe tipo) {
    if (Trim(chave).empty()) return;
    linha(kLinha, mmFita, 0);
    linha("Recuperando o xml...", mmFita, 0);
    const std::string visao = tipo == teNFCE ? "TspdNFCe" : "TspdNFe";
    // The filter accepts only an authorised document, so any other state gives no XML and the "not
    // possible" line. The descending order puts the highest handle first when several records
    // share the key.
    const std::string resposta = clienteNFCe_.Get(
        "/ManagerAPIWeb/" + servico(tipo) + "/consulta?&Campos=xmldestinatario&Visao=" + visao + "&Filtro=chave=" +
        TClienteManagerEdoc::Codifica(chave) + "+and+situacao=AUTORIZADA&Limite=100&Inicio=0&Ordem=handle%20desc");
    clienteNFCe_.validaException(resposta);
    const std::string xml = extrairXMLCData(resposta);
    if (!Trim(xml).empty()) {
        // The name depends only on the key, so fetching the same coupon again writes to the same
        // file.
        const std::string arquivo = PastaTemporaria() + chave + ".xml";
        TStringList l;
        l.SetText(xml);
        l.SaveToFile(arquivo);
        linha("   Arquivo xml gerado em: " + arquivo, mmFita, 0);
        // The file is already saved at this point; the answer only decides whether it is opened.
        // The format "0" shows the floating-point id without decimals.
        if (MessageDlg("Deseja visualizar o arquivo XML referente ao cupom nº " + FormatFloat("0", id_Cupom) + "?",
                       mtConfirmation, {mbYes, mbNo}) == mrYes)
            ShellExecute(nullptr, "open", arquivo, "", "", SW_SHOWNORMAL);
    } else {
        linha("  Não foi possível recuperar o xml.", mmFita, 0);
    }
    linha(kLinha, mmFita, 0);
}

// ---------------------------------------------------------------- the in-process screen's names

std::string TEdocNFCe::DescricaoSituacaoCupom(const std::string& situacao) {
    try {
        return buscarDescricaoSituacaoNFCe(situacao);
    } catch (const std::exception& e) {
        MessageDlg("Ocorreu o seguinte erro ao buscar a situação da NFCe:" + std::string(e.what()), mtWarning, {mbOK});
        return std::string();
    }
}

int TEdocNFCe::CategoriaCupom(double idCupom) { return TGeradorTX2NFCe::categoriaPedidoCupom(idCupom); }

std::string TEdocNFCe::CnpjIntermediadorCategoriaPDV(int categoria) {
    return TGeradorTX2NFCe::cnpjIntermediadorCategoria(categoria);
}

std::string TEdocNFCe::PerfilCategoriaPDV(int categoria) { return TGeradorTX2NFCe::perfilIntermediadorCategoria(categoria); }

TDateTime TEdocNFCe::DataVigenciaNotaTecnicaPDV(const std::string& CodTecnico, double Empresa,
                                                const std::string& ModeloDocumento, double Versao,
                                                const std::string& Ambiente) {
    QueryPtr q = Pdv("SELECT kodru_pdv.datavigencianotatecnica(:CODTECNICO, :EMPRESA, :MODELO_DOCUMENTO, :VERSAO, "
                     ":AMBIENTE) DATA_VIGENCIA FROM DUAL");
    q->ParamByName("CODTECNICO")->SetAsString(CodTecnico);
    q->ParamByName("EMPRESA")->SetValue(Variant(Empresa));
    q->ParamByName("MODELO_DOCUMENTO")->SetAsString(ModeloDocumento);
    q->ParamByName("VERSAO")->SetValue(Variant(Versao));
    q->ParamByName("AMBIENTE")->SetAsString(Ambiente);
    q->Open();
    TField* f = q->FieldByName("DATA_VIGENCIA");
    // A NULL from the database function becomes a default TDateTime, so the caller must treat that
    // value as no date known.
    return f->IsNull() ? TDateTime() : f->AsDateTime();
}

TRetornoManager TEdocNFCe::LeRetornoCancelamentoManager(const std::string& retorno) {
    const auto c = Campos(retorno, clienteNFCe_.delimitador, 3);
    TRetornoManager r;
    // The layout is the one LeRetornoManager reads, but the first field goes to the cancellation
    // protocol and leaves the authorisation protocol alone.
    r.protocoloCancelamento = c[0];
    r.codigoRetorno = c[1];
    r.descricaoRetorno = c[2];
    return r;
}

void TEdocNFCe::LeRetornoManager(const std::string& retorno, TRetornoManager& resultado) {
    const auto c = Campos(retorno, clienteNFCe_.delimitador, 3);
    // Only these three members are replaced; whatever else the caller's object holds, such as
    // situacao, is kept.
    resultado.protocolo = c[0];
    resultado.codigoRetorno = c[1];
    resultado.descricaoRetorno = c[2];
}

void TEdocNFCe::VerificaRejeicaoManager(const std::string& retorno) {
    const std::string d = clienteNFCe_.delimitador;
    const std::string u = AnsiUpperCase(retorno);
    if (!Contem(retorno, "EXCEPTION") && !Contem(u, "REJEICAO") && !Contem(u, "REJEIÇÃO") && !Contem(retorno, d + "102" + d))
        return;
    std::string resto = retorno;
    // Up to two leading fields are dropped: with "|" as delimiter, "123|539|Rejeicao: Duplicidade"
    // raises "Rejeicao: Duplicidade". A reply with fewer delimiters loses only what precedes them,
    // and one with none is raised whole.
    for (int i = 0; i < 2; ++i) {
        size_t p = d.empty() ? std::string::npos : resto.find(d);
        if (p != std::string::npos) resto = resto.substr(p + d.size());
    }
    throw Exception(resto);
}

void TEdocNFCe::EnviaCupomComoNFe(TRichEdit* mmFita, const TFormaEmissao& FormaEmissao, TRetornoManager& Resultado,
                                  TTipoEnvioNFCe, double idCupom) {
    abrirCupom(idCupom);
    // The type is fixed to TeNFE whatever the caller passes, since the parameter is unnamed. The
    // coupon is opened first so that the shared query stands on this id before the send.
    enviarNFCeManager(mmFita, FormaEmissao, Resultado, TeNFE, idCupom);
}
