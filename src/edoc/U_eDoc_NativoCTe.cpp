// TF_eDoc_Nativo: the CT-e through the in-process component: the send one CT-e at a time,
// consultation, resolve, cancellation, XML export, the cargo-insurance endorsement and the
// e-mail after authorisation.
#include <memory>

#include "platform/edoc_vendor/Componentes.h"
#include "platform/os/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_eDocComum.h"
#include "src/edoc/U_eDocCTeComum.h"
#include "src/edoc/U_eDocSelecaoCancelamento.h"
#include "src/edoc/U_eDocNFeCancelamento.h"
#include "src/edoc/U_eDocTX2.h"
#include "src/edoc/U_eDocTX2CTe.h"
#include "src/edoc/U_eDoc_Nativo.h"
#include "src/edoc/U_eDoc_NativoComum.h"

using namespace edoc_nativo;

namespace {
// Plain substring test, case-sensitive and matching anywhere in the text. consultarCTe uses it to
// see whether a reply that could not be parsed still carries a status.
bool Contem(const std::string& texto, const char* parte) { return texto.find(parte) != std::string::npos; }
}  // namespace

// Hands the shared check the state it cannot read from the selection: the current emission form,
// the contingency reason, and whether the screen was opened for a trip. A trip sequence of 0
// counts as no trip. The operation letter is "E" from the send and "R" from the resolve.
bool TF_eDoc_Nativo::validarSelecaoCTe(TQuery* sel, const std::string& operacao) {
    return edoc_cte::ValidarSelecaoCTe(sel, operacao, formaEmissaoAtualCTe().codigo, motivoContingenciaAtual(),
                                       v_sequencial_romaneio_viagem > 0);
}

// The block commits by itself, so this write stays even if a later step for the same CT-e fails,
// and work pending in the same database session is committed with it. The lead text is passed
// along for the error message.
void TF_eDoc_Nativo::setarSituacaoCTe(int id, const std::string& situacao, const std::string& lead) {
    executarBloco("BEGIN UPDATE kodru_fis.cte SET situacao = :situacao WHERE id_cte = :id_cte; COMMIT; END;",
                  {{"situacao", Variant(situacao)}, {"id_cte", Variant(id)}}, lead);
}

void TF_eDoc_Nativo::setarSituacaoCTeAutorizado(const TRetornoManager& r) {
    // State, protocol and authorisation date go in one statement, so a reader never sees an
    // authorised CT-e without its protocol. The date arrives as text and must follow
    // day/month/year with a 24-hour clock, or Oracle refuses the conversion.
    executarBloco("BEGIN UPDATE kodru_fis.cte SET situacao = 'A', numero_protocolo = :protocolo, "
                  "data_autorizacao = TO_DATE(:data, 'dd/MM/YYYY HH24:MI:ss') WHERE id_cte = :id_cte; COMMIT; END;",
                  {{"protocolo", Variant(r.protocolo)}, {"data", Variant(r.dataAutorizacao)},
                   {"id_cte", Variant(r.id_documento)}},
                  "Problemas ao setar o CTe para Autorizado");
}

void TF_eDoc_Nativo::gravarXMLCTe(int id, const TStringList& xml) {
    // An empty list returns before the update, so XML already stored is not overwritten with
    // nothing.
    if (xml.Count() == 0) return;
    try {
        QueryPtr q = Consulta("UPDATE kodru_fis.cte SET arquivo_cte = :xml WHERE id_cte = :id_cte");
        // Bound as a memo because a whole CT-e document can be longer than an ordinary string
        // parameter accepts.
        q->ParamByName("xml")->SetAsMemo(xml.Text());
        q->ParamByName("id_cte")->SetAsInteger(id);
        q->ExecSQL();
    } catch (const std::exception& e) {
        throw Exception("Problemas ao setar o XML no CTe!\r" + std::string(e.what()));
    }
}

// Turns the one-letter outcome into the matching database write. A state outside A, G, C, P and D
// writes nothing. D goes back to typing only when the caller passes descartar: resolverCTe does,
// while the send passes false and so leaves a D outcome as it stands in the database.
void TF_eDoc_Nativo::atualizarSituacaoCTe(TRetornoManager& r, bool descartar) {
    const int id = static_cast<int>(r.id_documento);
    if (r.situacao == "A") edoc_cte::setarSituacaoCTeAutorizado(r);
    else if (r.situacao == "G") edoc_cte::setarSituacaoCTeDenegado(id);
    else if (r.situacao == "C") setarSituacaoCTeCancelado(r.chaveAcesso, "R", r.dataCancelamento, r.xmlDestinatario, id);
    else if (r.situacao == "P") edoc_cte::setarSituacaoCTeProcessamento(id);
    else if (r.situacao == "D" && descartar) edoc_cte::setarSituacaoCTeDigitacao(id);
}

void TF_eDoc_Nativo::exibirResultadoCTe(const TRetornoManager& r) {
    TLinhaLog l = edoc_cte::ResultadoCTe(r);
    exibirLog(l.texto, l.cor);
}

// Asks the component for the CT-e's state and leaves the outcome in r. The reply is first read by
// the normal parser; when that fails but a status is present, the few needed tags are cut out of
// the raw text instead. Both paths end in completarRetornoComponente, which receives the id.
void TF_eDoc_Nativo::consultarCTe(const std::string& chave, TRetornoManager& r, double id) {
    const std::string resposta = spdCTe->ConsultarCT(chave);
    TRetornoManager lido;
    try {
        lido = LeRetornoSefaz(resposta);
        // the consultation's reply stays with the outcome: it is the XML a cancelled CT-e keeps
        lido.xmlDestinatario = TomaXml(lido);
    } catch (const std::exception&) {
        // Without a status in the text there is nothing to fall back on, so the parser's own
        // exception goes on to the caller.
        if (!Contem(resposta, "cStat")) throw;
        // Starts from a blank record, because the parser may have succeeded and TomaXml failed
        // afterwards; fields from that first reading must not mix with the tags extracted here.
        lido = TRetornoManager();
        lido.situacao = ExtraiValorTag(resposta, "<cStat", "</cStat");
        lido.protocolo = ExtraiValorTag(resposta, "<nProt", "</nProt");
        lido.chaveAcesso = ExtraiValorTag(resposta, "<chNFe", "</chNFe");
        lido.descricaoSituacao = ExtraiValorTag(resposta, "<xMotivo", "</xMotivo");
    }
    // A reply that brings no key takes the one that was asked for, so the outcome still points at
    // the right CT-e.
    if (lido.chaveAcesso.empty()) lido.chaveAcesso = chave;
    completarRetornoComponente(lido, r, id);
}

// Consults once, and a second time when the first answer is not final, then writes the state and
// shows the result. Both consultations fill the same r, and the write and the log line use what it
// holds after the last one.
void TF_eDoc_Nativo::resolverCTe(int id, const std::string& chave) {
    exibirLog("Consultando CTe ...", clBlack);
    TRetornoManager r;
    consultarCTe(chave, r, id);
    // Upper-cased so that the word states match however they were written: "Rejeitada" and
    // "REJEITADA" both lead to the second consultation.
    const std::string s = AnsiUpperCase(r.situacao);
    if (s == "P" || s.empty() || s == "REGISTRADA" || s == "ENVIADA" || s == "REJEITADA") {
        exibirLog("Setando parâmetros ...", clBlack);
        exibirLog("Resolvendo CTe...", clBlack);
        consultarCTe(chave, r, id);
    } else if (Trim(r.descricaoRetorno).empty()) {
        r.descricaoRetorno = "CTe Resolvido, faça as correções e transmita novamente";
    }
    exibirLog("Processando retorno...", clBlack);
    // Passing true lets a D outcome reopen the CT-e for typing, which the send does not do.
    atualizarSituacaoCTe(r, true);
    exibirResultadoCTe(r);
}

// Resolves each selected CT-e in turn. The emission form is tested before the selection, and
// either refusal ends the action with the log already cleared. The endorsement runs once, after
// the loop, for the whole selection.
void TF_eDoc_Nativo::gerenciarResolucaoCTe(TQuery* sel) {
    limparLog();
    if (!edoc_comum::ResolveNoModoNormal(formaEmissaoAtualCTe().codigo)) return;
    if (!validarSelecaoCTe(sel, "R")) return;
    for (sel->First(); !sel->Eof(); sel->Next()) {
        try {
            resolverCTe(sel->FieldByName("ID_CTE")->AsInteger(), Txt(sel, "CHAVE_ACESSO"));
        } catch (const EAbort&) {
            throw;
        } catch (const std::exception& e) {
            exibirLog(e.what(), clRed);
        }
        exibirLog("", clBlack);
    }
    averbarSeguroCTe(sel);
}

// ---------------------------------------------------------------- cancellation

void TF_eDoc_Nativo::cancelarCTesSelecionados(TQuery* sel) {
    std::string recusados;
    int n = 0;
    for (sel->First(); !sel->Eof(); sel->Next()) {
        ++n;
        // Collects the numbers of the rows that are not authorised, joined by commas: 101 and 105
        // give "101,105". One such row refuses the whole selection, so nothing is cancelled in
        // part.
        if (Txt(sel, "SITUACAO") != "A") recusados += (recusados.empty() ? "" : ",") + Txt(sel, "NUMERO_DOCUMENTO");
    }
    sel->First();
    if (n == 0) {
        Aviso("Atenção! Selecione um CTe para prosseguir! ");
        return;
    }
    if (!recusados.empty()) {
        Aviso("Não é permitido o cancelamento do(s) CTe(s) " + recusados +
              " pois somente é permitido o cancelamento de CTe Autorizados! ");
        return;
    }
    if (MessageDlg("Deseja realmente Cancelar esta(s) CTe(s)?", mtConfirmation, {mbYes, mbNo}) != mrYes) return;
    limparLog();
    habilitarBotoes(false, false);
    // Gives the buttons back on each way out of the method from here on, including the early
    // return when the dialog is not confirmed and an exception from the endorsement at the end.
    struct Religa {
        TF_eDoc_Nativo* f;
        ~Religa() { f->habilitarBotoes(true, false); }
    } religa{this};
    // Cleared before the dialog opens, so a confirmation left from an earlier cancellation cannot
    // count for this one. Closing the dialog without confirming leaves it false.
    vCancelar = false;
    {
        std::unique_ptr<TF_eDocNFeCancelamento, TComponentFree> d(new TF_eDocNFeCancelamento(
            Application, Q_NFeSelecionada, Q_ParametrosVendas, TabSheetRomaneio->TabVisible(),
            [this](TF_eDocNFeCancelamento* s) { InformacoesDoCancelamento(s); }));
        d->validaReimpressao("0");
        d->ShowModal();
        // The answer and the reason are copied while the dialog exists and put back after it is
        // destroyed, so the values used below are those of the moment it closed, whatever its
        // destruction does to the two members.
        const bool confirmado = vCancelar;
        const std::string justificativa = vJustificativa;
        d.reset();
        vCancelar = confirmado;
        vJustificativa = justificativa;
    }
    if (!vCancelar) return;
    try {
        // One try surrounds the whole loop: the first CT-e that raises an error ends it, and those
        // after it are not attempted. A refusal by the authority raises nothing, as cancelarCTe
        // logs it and returns, so the loop goes on to the next.
        for (sel->First(); !sel->Eof(); sel->Next()) cancelarCTe(sel->FieldByName("ID_CTE")->AsInteger());
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        exibirLog(e.what(), clRed);
    }
    // the states as the cancellation left them: a cancelled CT-e has its endorsement cancelled
    sel->Close();
    sel->Open();
    averbarSeguroCTe(sel);
}

// Cancels one CT-e in this order: prepare its data, try the database writes, send the event, then
// repeat the writes for good. The attempt comes first so that a database rule that forbids the
// cancellation stops it before the authority is told.
void TF_eDoc_Nativo::cancelarCTe(int id) {
    if (!edoc_cte::PreparaCancelamentoCTe(*this, id)) return;
    TDatabase* db = BancoPrincipal();
    // Declared outside the try so that the handler can still show the authority's answer when a
    // later write fails. It is empty if the error came before the reply.
    std::string texto;
    try {
        std::string justificativa = Trim(vJustificativa).empty() ? std::string() : JuntaLinhas(vJustificativa);
        const std::string data = Txt(Q_CancelamentoCTe, "DATA_CANCELAMENTO_CTE");
        // A CT-e issued outside the system is cancelled in the database only; any other has its
        // writes tried now and kept once the authority has registered the event.
        if (db && !db->InTransaction()) db->StartTransaction();
        edoc_cte::ExecutarCancelamentoCTe(id, data, justificativa);
        // the fallback stays for the following CT-e of the same action
        vJustificativa = justificativa;
        const bool foraSistema = edoc_cte::DocumentoEmitidoForaSistema(id) != 0;
        if (db && db->InTransaction()) {
            // The CT-e issued outside the system is finished here and no event is sent for it. For
            // the others the rollback also frees the rows, so no lock is held while the component
            // waits for the authority.
            if (foraSistema) db->Commit();
            else db->Rollback();
        }
        if (foraSistema) return;
        exibirLog("Carregando dados Cancelamento...", clBlack);
        exibirLog("Recebendo Retorno...", clBlack);
        const std::string chave = Txt(Q_CancelamentoCTe, "CHAVE_ACESSO");
        const std::string resposta =
            spdCTe->CancelarCTEvento(chave, Txt(Q_CancelamentoCTe, "PROTOCOLO"), "1",
                                     FormataDataHoraXML(DataHoraServidor(), Txt(Q_CancelamentoCTe, "FUSO")), justificativa);
        TRetornoManager r = LeRetornoEvento(resposta);
        const std::string xml = TomaXml(r);
        // The event's return code decides, and the general status stands in when it is missing: an
        // empty codigoRetorno with situacao "135" is accepted just as codigoRetorno "135" is.
        const std::string codigo = r.codigoRetorno.empty() ? r.situacao : r.codigoRetorno;
        texto = r.descricaoRetorno.empty() ? r.descricaoSituacao : r.descricaoRetorno;
        // Only these two codes count as a cancellation. Any other answer sets the CT-e to
        // authorised, shows the reason in red and returns without an exception.
        if (codigo != "101" && codigo != "135") {
            setarSituacaoCTe(id, "A", "Problemas ao setar o CTe para Autorizado");
            exibirLog("", clRed);
            exibirLog(r.situacao == "219" ? r.descricaoSituacao : texto, clRed);
            return;
        }
        // The writes that were rolled back are repeated with the same date and reason, now
        // together with the protocol and date the event returned, so the cancelled state and its
        // proof are stored in one step.
        edoc_comum::GravaNoBanco(db, [&] {
            edoc_cte::ExecutarCancelamentoCTe(id, data, justificativa);
            QueryPtr q = Consulta(
                "UPDATE kodru_fis.cte SET numero_protocolo_cancelamento = :protocolo, justificativa_cancelamento = :justificativa, "
                "usuario_cancelamento = TRIM(USER), data_cancelamento = TO_DATE(:data, 'dd/MM/YYYY HH24:MI:ss'), situacao = 'C' "
                "WHERE id_cte = :id_cte");
            q->ParamByName("protocolo")->SetAsString(r.protocoloCancelamento);
            q->ParamByName("justificativa")->SetAsString(justificativa);
            q->ParamByName("data")->SetAsString(r.dataCancelamento);
            q->ParamByName("id_cte")->SetAsInteger(id);
            q->ExecSQL();
        });
        exibirLog("", clGreen);
        exibirLog(texto, clGreen);
        std::string evento;
        // The component's recipient folder may hold the event's own file, named by the access key.
        // Its text is preferred; when the file is absent or empty, the XML taken from the reply is
        // stored instead.
        const std::string arquivo = IncludeTrailingPathDelimiter(spdCTe->GetDiretorioXmlDestinatario()) + chave + "-caneve.xml";
        if (FileExists(arquivo)) {
            TStringList l;
            l.LoadFromFile(arquivo, TEncoding::UTF8);
            evento = l.Text();
        }
        setarSituacaoCTeCancelado(chave, "N", r.dataCancelamento, evento.empty() ? xml : evento, id);
    } catch (const std::exception& e) {
        // Undoes what is still open before the error goes on, so that the next use of the
        // connection does not start inside a half-finished cancellation.
        if (db && db->InTransaction()) db->Rollback();
        exibirLog(texto, clRed);
        throw Exception(e.what());
    }
}

// Stores the cancelled state, the date and the XML by id. The access key and the second argument
// are not used, so the "R" and "N" passed by the callers make no difference here.
void TF_eDoc_Nativo::setarSituacaoCTeCancelado(const std::string&, const std::string&, const std::string& data,
                                               const std::string& xml, int id) {
    try {
        // NVL keeps the stored date or XML when the new one is null, so a later call with less
        // information does not erase what an earlier one saved. Replication mode surrounds the
        // update and is switched off again before the commit.
        QueryPtr q = Consulta(
            "BEGIN KODRU.PKG_RPL.ENABLE_REPLICATION_MODE; UPDATE kodru_fis.cte SET situacao = 'C', "
            "data_cancelamento = NVL(TO_DATE(:data, 'dd/MM/YYYY HH24:MI:ss'), data_cancelamento), "
            "xml_cancelamento = NVL(:xml, xml_cancelamento) WHERE id_cte = :id_cte; "
            "KODRU.PKG_RPL.DISABLE_REPLICATION_MODE; COMMIT; END;");
        q->ParamByName("data")->SetAsString(data);
        q->ParamByName("xml")->SetAsMemo(xml);
        q->ParamByName("id_cte")->SetAsInteger(id);
        q->ExecSQL();
    } catch (const std::exception& e) {
        // A failed update leaves the block before its own switch-off line, so replication mode is
        // switched off here. An error in this second call is swallowed so that the user sees the
        // first one, which is the cause.
        try {
            Consulta("BEGIN KODRU.PKG_RPL.DISABLE_REPLICATION_MODE; END;")->ExecSQL();
        } catch (const std::exception&) {
        }
        throw Exception("Problemas ao setar o CTe Cancelado!\r" + std::string(e.what()));
    }
}

void TF_eDoc_Nativo::exportarXMLCTe(const std::string& chave, const std::string& pasta, const std::string& xml) {
    exibirLog("Recuperando XML", clBlack);
    // Runs before the file is created: if it raises an exception, nothing is written to the
    // folder.
    validaException(xml);
    TStringList l;
    l.SetText(xml);
    l.SaveToFile(IncludeTrailingPathDelimiter(pasta) + chave + ".xml", TEncoding::UTF8);
}

// ---------------------------------------------------------------- send

void TF_eDoc_Nativo::criarComponentesCTe() {
    btnAverbarSeguroManual = Cria<TButton>(this, TabSheetCTe, "btnAverbarSeguroManual", "Averbar Seguro");
    btnAverbarSeguroManual->OnClick = [this](TObject* s) { btnAverbarSeguroClick(s); };
}

// Stores the form and the contingency reason in force now, and keeps the description in the CT-e
// record, where enviarCTe later reads it to treat the reply.
void TF_eDoc_Nativo::gravarFormaEmissaoCTe(TCTe& cte) {
    const TFormaEmissao f = formaEmissaoAtualCTe();
    cte.descricaoFormaEmissao = f.descricao;
    edoc_cte::GravarFormaEmissaoCTe(cte.id_cte, f.codigo, motivoContingenciaAtual());
}

// Entry point of the send. A refused selection returns before the log is cleared. If the send or
// the endorsement fails, the selection is marked again so that the user can retry without choosing
// the rows anew; a user abort does so without a message.
void TF_eDoc_Nativo::gerenciarEnvioCTe(TQuery* sel) {
    if (!validarSelecaoCTe(sel, "E")) return;
    try {
        limparLog();
        enviarCTe(sel);
        exibirLog("", clBlack);
        averbarSeguroCTe(sel);
    } catch (const EAbort&) {
        remarcarSelecaoCTe(sel);
    } catch (const std::exception& e) {
        remarcarSelecaoCTe(sel);
        exibirLog(e.what(), clRed);
    }
}

// For each selected CT-e: validate, store the emission form, set it to processing, build the TX2,
// sign and send, then read the reply, save the XML and write the final state. An error is logged
// and the next CT-e follows; only an abort ends the loop.
void TF_eDoc_Nativo::enviarCTe(TQuery* sel) {
    const auto log = [this](const std::string& t, TColor c) { exibirLog(t, c); };
    // In the grid's order; a list row is matched to the selection by its key, so two CT-e of
    // the same number (other series) are each sent once.
    TQuery* lista = listaCTe();
    for (lista->First(); !lista->Eof(); lista->Next()) {
        // Locate also moves the selection to the matching row, and the fields read from sel below
        // depend on that position.
        if (!sel->Locate("ID_CTE", lista->FieldByName("ID_CTE")->Value())) continue;
        TCTe cte;
        cte.id_cte = sel->FieldByName("ID_CTE")->AsInteger();
        cte.chave_acesso = Txt(sel, "CHAVE_ACESSO");
        const std::string numero = Txt(sel, "NUMERO_DOCUMENTO");
        try {
            TStringList pedido;
            pedido.Add("Formato=tx2");
            // Validation comes before any write, so a CT-e refused here keeps its emission form
            // and state, and the loop goes on to the next one.
            if (!edoc_cte::ValidarDadosCTe(cte.chave_acesso, cte.id_cte, log)) continue;
            gravarFormaEmissaoCTe(cte);
            // Marked as processing before the transmission: if the program or the network fails
            // while waiting, the CT-e is left in a state that shows it may have reached the
            // authority and can be resolved later.
            edoc_cte::setarSituacaoCTeProcessamento(cte.id_cte);
            TGeradorTX2CTe({log, false}).gerarTX2CTe(cte);
            pedido.AddStrings(cte.CTe);
            exibirLog("CTe " + numero + " enviado a SEFAZ.", clBlack);
            exibirLog("CTe " + numero + " aguardando retorno da SEFAZ", clBlack);
            const std::string resposta = spdCTe->EnviarCTSincrono(spdCTe->AssinarCT(spdCTe->GerarXMLporTX2(textoTX2(pedido))));
            validaException(resposta);
            TRetornoManager lido = LeRetornoEnvio(resposta);
            TomaXml(lido);
            const std::string chave = Txt(sel, "CHAVE_ACESSO");
            if (lido.chaveAcesso.empty()) lido.chaveAcesso = chave;
            // The reply's own status is the reception's; the CT-e's is in its protocol.
            const std::string prot = ExtraiValorTag(resposta, "<protCTe", "</protCTe");
            // Without a protocol, or with one that has no status, the values read from the reply
            // stay. With one, a batch accepted under one code but holding a CT-e rejected under
            // another is reported with the CT-e's code and reason.
            if (!ExtraiValorTag(prot, "<cStat", "</cStat").empty()) {
                lido.situacao = ExtraiValorTag(prot, "<cStat", "</cStat");
                lido.descricaoSituacao = ExtraiValorTag(prot, "<xMotivo", "</xMotivo");
            }
            const std::string arquivo = IncludeTrailingPathDelimiter(spdCTe->DiretorioXmlTomadorServico) + lido.chaveAcesso + "-cte.xml";
            // The stored XML is replaced only when the reply speaks of this CT-e's own key and the
            // component has left the file; otherwise the column stays as it was.
            if (lido.chaveAcesso == chave && FileExists(arquivo)) {
                TStringList xml;
                xml.LoadFromFile(arquivo, TEncoding::UTF8);
                gravarXMLCTe(cte.id_cte, xml);
            }
            TRetornoManager r;
            tratarRetornoContingencia(cte.id_cte, lido, r, cte.descricaoFormaEmissao);
            r.numero_documento = numero;
            atualizarSituacaoCTe(r, false);
            exibirResultadoCTe(r);
            exibirLog("", clBlack);
        } catch (const EAbort&) {
            throw;
        } catch (const std::exception& e) {
            try {
                // Records the emission form again after a failure. Its own error is ignored so
                // that the message logged below is that of the send.
                gravarFormaEmissaoCTe(cte);
            } catch (const std::exception&) {
            }
            exibirLog(e.what(), clRed);
        }
    }
    lista->First();
    // The selection is fetched again so that the e-mail step sees the states just written; with
    // true, it mails only the CT-e that are now authorised.
    gerenciaReenvioEmailsCte(selecionarCTe(), true);
}

void TF_eDoc_Nativo::remarcarSelecaoCTe(TQuery* sel) { edoc_cte::RemarcarSelecaoCTe(*this, sel); }

// ---------------------------------------------------------------- cargo-insurance endorsement

// The in-process twin runs no status step before the endorsement.
void TF_eDoc_Nativo::averbarSeguroCTe(TQuery* sel) { edoc_cte::AverbarSeguroCTe(*this, sel, {}); }

void TF_eDoc_Nativo::btnAverbarSeguroClick(TObject*) { edoc_cte::BotaoAverbarSeguro(*this); }

// ---------------------------------------------------------------- e-mail

void TF_eDoc_Nativo::gerenciaReenvioEmailsCte(TQuery* sel, bool aposAutorizacao) {
    // The paying party of each CT-e, by its role.
    QueryPtr parte = Consulta(
        "SELECT CASE v.tomador_papel WHEN 0 THEN v.remetente_id_entidade WHEN 1 THEN v.expedidor_id_entidade "
        "WHEN 2 THEN v.recebedor_id_entidade WHEN 3 THEN v.destinatario_id_entidade WHEN 4 THEN v.tomador_id_entidade "
        "ELSE 0 END id_entidade, "
        "CASE v.tomador_papel WHEN 0 THEN v.remetente_razao_social WHEN 1 THEN v.expedidor_razao_social "
        "WHEN 2 THEN v.recebedor_razao_social WHEN 3 THEN v.destinatario_razao_social WHEN 4 THEN v.tomador_razao_social "
        "END nome FROM kodru_fis.v_cte v WHERE v.id_cte = :id_cte");
    for (sel->First(); !sel->Eof(); sel->Next()) {
        if (aposAutorizacao && Txt(sel, "SITUACAO") != "A") continue;
        // One query object serves all rows, so it must be closed before the parameter changes;
        // otherwise it would still hold the previous CT-e's party.
        parte->Close();
        parte->ParamByName("id_cte")->SetValue(sel->FieldByName("ID_CTE")->Value());
        parte->Open();
        const double entidade = parte->IsEmpty() ? 0 : parte->FieldByName("ID_ENTIDADE")->AsFloat();
        TStringList xml;
        xml.SetText(Txt(sel, "ARQUIVO_CTE"));
        enviarEmailCTe(Txt(sel, "CHAVE_ACESSO"), !aposAutorizacao, xml, sel->FieldByName("CODIGO_EMPRESA")->AsFloat(),
                       parte->IsEmpty() ? std::string() : Txt(parte.get(), "NOME"), Txt(sel, "NUMERO_DOCUMENTO"), entidade);
    }
    sel->First();
}

// Writes the XML and the PDF to the temporary folder under the access key and sends them once to
// each address found for the entity and company. Errors other than an abort stop here, so a mail
// failure does not undo or interrupt the send that called it.
void TF_eDoc_Nativo::enviarEmailCTe(const std::string& chave, bool mensagens, const TStringList& xml, double empresa,
                                    const std::string& nome, const std::string& numero, double entidade) {
    try {
        const std::string arquivoXml = GetNomeDiretorioTemp() + chave + ".xml";
        const std::string pdf = GetNomeDiretorioTemp() + chave + ".pdf";
        if (mensagens) {
            exibirLog("Configurando envio de email...", clBlack);
            exibirLog("Carregando parâmetros...", clBlack);
        }
        Q_email->Close();
        Q_email->ParamByName("id_entidade")->SetAsFloat(entidade);
        Q_email->ParamByName("codigo_empresa")->SetAsFloat(empresa);
        Q_email->Open();
        // No address is not an error: the method returns before any file is created, and tells the
        // user only in the resend.
        if (Q_email->IsEmpty()) {
            if (mensagens) exibirLog("Não existe email cadastrado para destinatário: " + nome + ", cte :" + numero, clRed);
            return;
        }
        xml.SaveToFile(arquivoXml, TEncoding::UTF8);
        spdCTe->ExportarDACTEParaPDF(xml.Text(), "", pdf);
        for (Q_email->First(); !Q_email->Eof(); Q_email->Next()) {
            if (mensagens) exibirLog("Enviando email...", clBlack);
            TspdEmailSettings& m = spdCTe->EmailSettings;
            m.ServidorSmtp = Txt(Q_email, "SERVIDOR_SMTP");
            // A blank or non-numeric port becomes 587.
            m.Porta = StrToIntDef(Txt(Q_email, "PORTA_SMTP"), 587);
            m.EmailRemetente = Txt(Q_email, "EMAIL_REMETENTE");
            m.Usuario = Txt(Q_email, "USUARIO_AUT_SMTP");
            m.Senha = Txt(Q_email, "SENHA_EMAIL");
            m.EmailDestinatario = Txt(Q_email, "EMAIL");
            // The settings belong to the component and outlive this message, so copy addresses
            // left there would otherwise go out with this one.
            m.CC.clear();
            m.CCo.clear();
            m.Assunto = "Envio de Conhecimento Transporte Eletrônico CT-e: " + numero;
            m.Mensagem = "Segue em anexo o XML e o PDF do Conhecimento Transporte Eletrônico";
            spdCTe->EnviarConhecimentoTomadorAnexos(arquivoXml, pdf);
            if (mensagens) {
                exibirLog("Recuperando retorno...", clBlack);
                exibirLog("! CTe: " + numero + " ! Destinatário :" + nome, clGreen);
            } else {
                exibirLog("", clBlack);
            }
        }
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        // The handler surrounds the address loop, so one failure ends the mailing of this CT-e.
        // The buttons come back in both modes, but the message is shown only in the resend.
        habilitarBotoes(true, true);
        if (mensagens) exibirLog(e.what(), clRed);
    }
}
