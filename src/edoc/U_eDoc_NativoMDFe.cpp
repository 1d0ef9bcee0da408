// TF_eDoc_Nativo: the MDF-e through the in-process component: send, resolve, cancellation,
// closing and the mailing of authorised manifests.
#include <memory>

#include "platform/edoc_vendor/Componentes.h"
#include "platform/os/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_eDocComum.h"
#include "src/edoc/U_eDocMDFeComum.h"
#include "src/edoc/U_eDocMDFeEstados.h"
#include "src/edoc/U_eDocTX2.h"
#include "src/edoc/U_eDocTX2MDFe.h"
#include "src/edoc/U_eDoc_Nativo.h"
#include "src/edoc/U_eDoc_NativoComum.h"

using namespace edoc_nativo;

namespace {
// Used on raw reply text, where finding a tag name is enough to tell whether the fallback parsing
// in consultarMDFeSefaz has anything to read.
bool Contem(const std::string& texto, const char* parte) { return texto.find(parte) != std::string::npos; }
}  // namespace

// Appends id_mdfe to a copy of the caller's parameters and hands the block to executarBloco. The
// block must therefore contain an :id_mdfe placeholder, and callers must not put that parameter in
// their own list. The lead is the text that introduces a failure, such as "Problemas ao setar a
// MDFe para Encerrada".
void TF_eDoc_Nativo::setarSituacaoMDFe(int id, const std::string& bloco, const std::string& lead,
                                       const std::vector<std::pair<std::string, Variant>>& params) {
    std::vector<std::pair<std::string, Variant>> p = params;
    p.emplace_back("id_mdfe", Variant(id));
    executarBloco(bloco, p, lead);
}

// Checks the whole selection before a run: operation "E" (send) accepts only rows in situation D,
// and any other value accepts only rows in P. One wrong row refuses everything. With "E" and rows
// D, D, P, permitido is "D", the third row sets recusado, and nothing is sent. An empty selection
// passes the loop untouched and is refused through ok at the end.
bool TF_eDoc_Nativo::validarSituacaoMDFe(const std::string& operacao) {
    bool ok = true;
    if (Q_MDFeSelecionado->IsEmpty()) {
        Aviso("Atenção! Selecione um MDFe para prosseguir! ");
        ok = false;
    }
    const std::string permitido = operacao == "E" ? "D" : "P";
    bool recusado = false;
    for (Q_MDFeSelecionado->First(); !Q_MDFeSelecionado->Eof(); Q_MDFeSelecionado->Next())
        if (Txt(Q_MDFeSelecionado, "SITUACAO_MDFE") != permitido) recusado = true;
    // The loop leaves the cursor past the last row, so it is put back on the first before
    // returning to code that reads the current row.
    Q_MDFeSelecionado->First();
    if (recusado) {
        Aviso(operacao == "E" ? "Atenção! Somente é permitido enviar MDFe em Digitação!\rUtilize o botão resolver caso tenha MDFe em Processamento."
                              : "Atenção! Somente é permitido resolver MDFe em Processamento!\rUtilize o botão enviar caso tenha MDFe em Digitação.");
        return false;
    }
    // an empty selection does not spare the contingency check
    if (operacao == "E" && formaEmissaoMDFe().codigo == 2 && Trim(motivoContingenciaAtual()).empty()) {
        Aviso("Atenção! Informe o motivo da Contingência para prosseguir! ");
        return false;
    }
    return ok;
}

// Runs a send from the screen. The load block and the validation come before limparLog, so a
// refused run keeps the previous log and does not refresh the grid. Once transmission has begun,
// every caught outcome refreshes the grid.
void TF_eDoc_Nativo::enviarMDFeFacade(TQuery* sel) {
    try {
        if (edoc_comum::CargaBloqueiaMDFe(sel)) return;
        if (!validarSituacaoMDFe("E")) return;
        limparLog();
        transmitirLoteMDFe(sel);
        exibirLog("", clBlack);
        atualizarGradeMDFe(sel);
    } catch (const EAbort&) {
        // An abort ends the run quietly: the grid is refreshed, but no message is logged. This
        // handler has to stay ahead of the general one, which would print the abort in red.
        atualizarGradeMDFe(sel);
    } catch (const std::exception& e) {
        // The failure may come in the middle of the loop, after earlier manifests already changed
        // situation, so the grid is refreshed here too.
        atualizarGradeMDFe(sel);
        exibirLog(e.what(), clRed);
    }
}

void TF_eDoc_Nativo::setarFormaEmissaoMDFe(TMDFe& R) {
    const TFormaEmissao f = formaEmissaoMDFe();
    R.descricaoFormaEmissao = f.descricao;
    edoc_mdfe::GravarFormaEmissaoMDFe(R.id_mdfe, f.codigo, f.MotivoContingencia);
}

// Stores the processed XML in the manifest's row as a memo. A failure is rethrown with a lead, so
// it reaches the log as a storage problem and not as a refusal from SEFAZ.
void TF_eDoc_Nativo::gravarXMLMDFe(int id, const TStringList& xml) {
    try {
        QueryPtr q = Consulta("UPDATE kodru_fis.mdfe SET arquivo_mdfe = :xml WHERE id_mdfe = :id_mdfe");
        q->ParamByName("xml")->SetAsMemo(xml.Text());
        q->ParamByName("id_mdfe")->SetAsInteger(id);
        q->ExecSQL();
    } catch (const std::exception& e) {
        throw Exception("Problemas ao setar o XML no MDFe!\r" + std::string(e.what()));
    }
}

// Sends the selected manifests one at a time: they share a single batch number, but each has its
// own synchronous call and its own reply. An exception leaves the loop at once, so the manifests
// after it are not sent and the mailing step is not reached, while those already handled keep
// their new situation.
void TF_eDoc_Nativo::transmitirLoteMDFe(TQuery* sel) {
    exibirLog("Montando lote de envio MDFe...", clBlack);
    const double lote = TGeradorTX2MDFe::gerarNumeroLoteMDFe();
    TGeradorTX2MDFe gerador;
    gerador.ambiente = Trim(lblAmbiente->Caption());
    TMDFe R;
    std::vector<Variant> selecionados;
    // The numbers are copied out first because the loop below moves the cursor of sel with Locate,
    // which would disturb a walk over the same query.
    for (sel->First(); !sel->Eof(); sel->Next()) selecionados.push_back(sel->FieldByName("NUMERO_MDFE")->Value());
    // In the grid's order: a manifest the grid does not show is not sent.
    for (Q_MDFe->First(); !Q_MDFe->Eof(); Q_MDFe->Next()) {
        const Variant numero = Q_MDFe->FieldByName("NUMERO_MDFE")->Value();
        bool marcado = false;
        for (const Variant& v : selecionados) marcado = marcado || v.AsString() == numero.AsString();
        // Locate does more than test: it puts sel on the manifest's row, and the rest of the
        // iteration reads ID_MDFE, NUMERO_MDFE and CHAVE_ACESSO from there. Numbers are matched as
        // text, so the variant types of the two queries need not agree.
        if (!marcado || !sel->Locate("NUMERO_MDFE", numero)) continue;
        TStringList pedido;
        pedido.Add("Formato=tx2");
        R.id_mdfe = sel->FieldByName("ID_MDFE")->AsInteger();
        // Must follow the assignment of R.id_mdfe, since the form is saved under that id, and
        // comes before the tx2 text is generated from R.
        setarFormaEmissaoMDFe(R);
        // The manifest is marked as in processing before anything leaves. If the conversion, the
        // signature or the call then fails, the resolve action can still pick it up, because that
        // action accepts only situation P.
        edoc_mdfe::SetarMDFeProcessamento(R.id_mdfe);
        // R is reused for every manifest, so the lines of the previous one are dropped before the
        // generator fills it again.
        R.MDFe.Clear();
        gerador.gerarTX2MDFe(R, lote);
        for (int i = 0; i < R.MDFe.Count(); ++i) pedido.Add(R.MDFe.Strings(i));
        exibirLog("MDFe " + Txt(sel, "NUMERO_MDFE") + " adicionado ao lote.", clBlack);
        exibirLog("Enviando Lote...aguardando retorno da SEFAZ", clBlack);
        // The order is fixed: the tx2 text becomes XML, the XML is signed, and only the signed
        // text is sent.
        const std::string xml = spdMDFe->ConverterTx2ParaXml(textoTX2(pedido));
        const std::string resposta = spdMDFe->EnviarMDFeSincrono(spdMDFe->AssinarMDFe(xml));
        validaException(resposta);
        TRetornoManager lido = LeRetornoEnvio(resposta);
        TomaXml(lido);
        // The key names the file looked up below, so a reply without one falls back to the key of
        // the selected row.
        if (lido.chaveAcesso.empty()) lido.chaveAcesso = Txt(sel, "CHAVE_ACESSO");
        // The send reply's own status is the batch's; the manifest's is in its protocol.
        const std::string cStatProt = ExtraiValorTag(ExtraiValorTag(resposta, "<protMDFe", "</protMDFe"), "<cStat", "</cStat");
        const std::string xMotivoProt =
            ExtraiValorTag(ExtraiValorTag(resposta, "<protMDFe", "</protMDFe"), "<xMotivo", "</xMotivo");
        // With a reply status of 104 and a protocol status of 100, situacao ends as 100 and the
        // description comes from the protocol as well. A reply with no protocol keeps the batch's
        // status and text.
        if (!cStatProt.empty()) {
            lido.situacao = cStatProt;
            lido.descricaoSituacao = xMotivoProt;
        }
        TRetornoManager r;
        const std::string arquivo = IncludeTrailingPathDelimiter(spdMDFe->GetDiretorioXmlDestinatario()) + lido.chaveAcesso + "-mdfe.xml";
        TStringList xmlProcessado;
        // The file is looked for in the component's recipient directory under the access key plus
        // "-mdfe.xml". When it is absent, the XML stored in the row is left as it was and the run
        // goes on.
        if (FileExists(arquivo)) {
            xmlProcessado.LoadFromFile(arquivo, TEncoding::UTF8);
            gravarXMLMDFe(R.id_mdfe, xmlProcessado);
        }
        // From here on r is used instead of lido: the two calls that follow branch on the
        // one-letter situation in r, not on a numeric status.
        completarRetornoComponente(lido, r, R.id_mdfe);
        r.numero_documento = Txt(sel, "NUMERO_MDFE");
        // With false, a result of D writes nothing, so a manifest turned down here is not put back
        // into typing. Only the resolve action, which passes true, does that.
        atualizarSituacaoMDFe(r, false);
        exibirRetornoMDFe(r, R.descricaoFormaEmissao);
    }
    Q_MDFe->First();
    // The selection is taken again because the mailing filters on SITUACAO_MDFE, which the loop
    // above has just changed. The true flag makes the mailing quiet and limits it to authorised
    // manifests.
    TQuery* autorizados = selecionarMDFe();
    gerenciaReenvioEmailsMDFe(autorizados, true);
}

// Chooses the database write from the one-letter situation: E closed, A authorised, G denied, C
// cancelled, P in processing, D typing. D counts only when digitacao is true, and any other value
// leaves the row alone. E and C pass on the whole return because their updates also store data
// from it, such as the date; G, P and D need only the id.
void TF_eDoc_Nativo::atualizarSituacaoMDFe(const TRetornoManager& r, bool digitacao) {
    const int id = static_cast<int>(r.id_documento);
    if (r.situacao == "E") {
        setarSituacaoMDFeEncerrado(r);
    } else if (r.situacao == "A") {
        edoc_mdfe::SetarMDFeAutorizado(r);
    } else if (r.situacao == "G") {
        edoc_mdfe::SetarMDFeDenegado(id);
    } else if (r.situacao == "C") {
        setarSituacaoMDFeCancelado(r);
    } else if (r.situacao == "P") {
        edoc_mdfe::SetarMDFeProcessamento(id);
    } else if (r.situacao == "D" && digitacao) {
        edoc_mdfe::SetarMDFeDigitacao(id);
    }
}

// Chooses the text and colour of the result line. A cancellation, or a P sent in contingency, is
// an expected outcome and appears in green without the return code. The remaining cases show code
// and text: red for P, D and G, green for A and E, black for anything else. Resolve and closing
// pass an empty forma, so a P is always red there.
void TF_eDoc_Nativo::exibirRetornoMDFe(const TRetornoManager& r, const std::string& forma) {
    const std::string n = r.numero_documento;
    if ((r.situacao == "P" && forma == "CONTINGENCIA") || r.situacao == "C") {
        exibirLog("MDFe: " + n + " : Resultado: " + r.descricaoRetorno, clGreen);
        return;
    }
    const std::string linha = "MDFe: " + n + " : Resultado: " + Trim(r.codigoRetorno) + "  " + r.descricaoRetorno;
    TColor cor = clBlack;
    if (r.situacao == "P" || r.situacao == "D" || r.situacao == "G") cor = clRed;
    else if (r.situacao == "A" || r.situacao == "E") cor = clGreen;
    exibirLog(linha, cor);
}

// Asks the service for the present state of one manifest and fills r from the reply. Sending does
// not use it; resolve and closing both rely on it for the situation they store.
void TF_eDoc_Nativo::consultarMDFeSefaz(const std::string& chave, TRetornoManager& r, double id) {
    const std::string resposta = spdMDFe->ConsultarMDFe(chave);
    TRetornoManager lido;
    try {
        lido = LeRetornoSefaz(resposta);
        TomaXml(lido);
    } catch (const std::exception&) {
        // A reply the parser rejects is still usable if it carries a cStat, and its fields are
        // then cut out tag by tag. Without one there is nothing to recover, and the parser's own
        // exception goes on to the caller.
        if (!Contem(resposta, "cStat")) throw;
        // Starts from an empty return, so nothing the failed parse may have left behind mixes with
        // the extracted tags.
        lido = TRetornoManager();
        lido.situacao = ExtraiValorTag(resposta, "<cStat", "</cStat");
        lido.protocolo = ExtraiValorTag(resposta, "<nProt", "</nProt");
        lido.chaveAcesso = ExtraiValorTag(resposta, "<chNFe", "</chNFe");
        lido.descricaoSituacao = ExtraiValorTag(resposta, "<xMotivo", "</xMotivo");
    }
    // The key that was asked for stands in when the reply brings none.
    if (lido.chaveAcesso.empty()) lido.chaveAcesso = chave;
    completarRetornoComponente(lido, r, id);
}

// Brings manifests stuck in P up to date by asking the service about each one. The inner try keeps
// failures apart: one manifest's error is logged in red and the next is still consulted. The grid
// is refreshed at the end, after partial failures too.
void TF_eDoc_Nativo::resolverMDFeFacade(TQuery* sel) {
    limparLog();
    if (!edoc_comum::ResolveNoModoNormal(formaEmissaoMDFe().codigo)) return;
    if (!validarSituacaoMDFe("R")) return;
    try {
        for (sel->First(); !sel->Eof(); sel->Next()) {
            try {
                exibirLog("Consultando MDFe ...", clBlack);
                TRetornoManager r;
                const int id = sel->FieldByName("ID_MDFE")->AsInteger();
                consultarMDFeSefaz(Txt(sel, "CHAVE_ACESSO"), r, id);
                const std::string s = AnsiUpperCase(r.situacao);
                // These situations only add two progress lines. The update and the result line
                // below run whatever the situation is.
                if (s == "P" || s.empty() || s == "REGISTRADA" || s == "ENVIADA" || s == "REJEITADA") {
                    exibirLog("Setando parâmetros ...", clBlack);
                    exibirLog("Resolvendo MDFe...", clBlack);
                }
                r.numero_documento = Txt(sel, "NUMERO_MDFE");
                exibirLog("Processando retorno...", clBlack);
                // Passing true lets a result of D return the manifest to typing, the only
                // situation from which it can be sent again.
                atualizarSituacaoMDFe(r, true);
                exibirRetornoMDFe(r, "");
                exibirLog("", clBlack);
            } catch (const EAbort&) {
                // Rethrown so that an abort ends the whole run instead of being logged as the
                // failure of a single manifest.
                throw;
            } catch (const std::exception& e) {
                exibirLog(e.what(), clRed);
            }
        }
    } catch (const std::exception& e) {
        exibirLog(e.what(), clRed);
    }
    atualizarGradeMDFe(sel);
}

// ---------------------------------------------------------------- cancellation

bool TF_eDoc_Nativo::verificaSelecaoCancelamentoMDFe(TQuery* sel) {
    vReimprime = "0";
    std::string recusados;
    // Rows are counted during the walk, so the empty case is known without a separate query.
    int n = 0;
    for (sel->First(); !sel->Eof(); sel->Next()) {
        ++n;
        const std::string s = Txt(sel, "SITUACAO_MDFE");
        // All refused numbers are gathered so that a single warning names them: with manifests 12
        // and 15 refused, the text reads "12,15". Any refusal blocks the whole selection.
        if (s != "A" && s != "E") recusados += (recusados.empty() ? "" : ",") + Txt(sel, "NUMERO_MDFE");
    }
    sel->First();
    if (!recusados.empty()) {
        Aviso("Não é permitido o cancelamento da(s) MDFe(s) " + recusados +
              " pois somente é permitido o cancelamento de MDFe Autorizadas! ");
        return false;
    }
    if (n == 0) {
        Aviso("Atenção! Selecione uma MDFe para prosseguir! ");
        return false;
    }
    return true;
}

// Accepts a cancellation only with return code 135, the SEFAZ status for an event registered and
// linked to its document; anything else throws with the best description available. The update has
// no COMMIT of its own: cancelarMDFe commits it, or rolls it back if a later step fails.
std::string TF_eDoc_Nativo::validaRetornoCancelamentoMDFe(const TRetornoManager& r, const std::string& justificativa,
                                                          double id) {
    if (r.codigoRetorno != "135") throw Exception(r.descricaoRetorno.empty() ? r.descricaoSituacao : r.descricaoRetorno);
    QueryPtr q = Consulta(
        "UPDATE kodru_fis.mdfe SET numero_protocolo_cancelamento = :protocolo, justificativa_cancelamento = :justificativa, "
        "usuario_cancelamento = TRIM(USER), data_cancelamento = TO_DATE(:data, 'DD/MM/YYYY HH24:MI:SS'), "
        "situacao_mdfe = 'C' WHERE id_mdfe = :id_mdfe");
    q->ParamByName("protocolo")->SetAsString(r.protocoloCancelamento);
    q->ParamByName("justificativa")->SetAsString(justificativa);
    // The text must match the DD/MM/YYYY HH24:MI:SS mask in the statement, or Oracle rejects the
    // update.
    q->ParamByName("data")->SetAsString(r.dataCancelamento);
    q->ParamByName("id_mdfe")->SetAsFloat(id);
    q->ExecSQL();
    exibirLog("", clGreen);
    exibirLog(r.descricaoRetorno, clGreen);
    return r.codigoRetorno;
}

// Cancels one manifest: reads its row, sends the event, stores the result and the event's XML in
// one transaction. A manifest that is not authorised only raises a warning and returns normally,
// so the caller sees no exception for it.
void TF_eDoc_Nativo::cancelarMDFe(int id) {
    // The query is closed and reopened so that the new parameter takes effect; the check that
    // follows then uses a fresh row and not what the grid showed.
    Q_CancelamentoMDFe->Close();
    Q_CancelamentoMDFe->ParamByName("id_mdfe")->SetAsInteger(id);
    Q_CancelamentoMDFe->Open();
    if (Txt(Q_CancelamentoMDFe, "SITUACAO_MDFE") != "A") {
        Aviso("Atenção! Somente é permitido cancelar uma MDFe na situação \"Autorizada\"!");
        return;
    }
    // Done outside the try and before the service is contacted, so if this write throws, no event
    // has been sent.
    edoc_mdfe::SetarMDFeProcessamento(id);
    exibirLog("Configurando Cancelamento...", clBlack);
    TDatabase* db = BancoPrincipal();
    try {
        // A transaction already in progress is joined and not nested, which means the Commit or
        // Rollback below ends that one too. Without a database object these steps are skipped.
        if (db && !db->InTransaction()) db->StartTransaction();
        exibirLog("Carregando dados Cancelamento...", clBlack);
        exibirLog("Recebendo Retorno...", clBlack);
        // The same joined text is sent to the service and stored in the row, so the two cannot
        // differ.
        const std::string justificativa = JuntaLinhas(vJustificativa);
        const std::string resposta =
            spdMDFe->CancelarMDFe(Txt(Q_CancelamentoMDFe, "CHAVE_ACESSO"), Txt(Q_CancelamentoMDFe, "PROTOCOLO"),
                                  justificativa, Txt(Q_CancelamentoMDFe, "DATA_HORA_EVENTO"), "1",
                                  Txt(Q_CancelamentoMDFe, "FUSO"));
        TRetornoManager r = LeRetornoEvento(resposta);
        TomaXml(r);
        // The reply may carry its status only in situacao. With codigoRetorno empty and situacao
        // "135", this copy lets the check that follows accept the event instead of throwing.
        if (r.codigoRetorno.empty()) r.codigoRetorno = r.situacao;
        if (r.descricaoRetorno.empty()) r.descricaoRetorno = r.descricaoSituacao;
        validaRetornoCancelamentoMDFe(r, justificativa, id);
        const std::string arquivo = IncludeTrailingPathDelimiter(spdMDFe->GetDiretorioXmlDestinatario()) +
                                    Txt(Q_CancelamentoMDFe, "CHAVE_ACESSO") + "-caneve.xml";
        // The event's XML is optional: without the file the cancellation is still committed. When
        // present, it is written in the same transaction as the situation.
        if (FileExists(arquivo)) {
            TStringList l;
            l.LoadFromFile(arquivo, TEncoding::UTF8);
            QueryPtr q = Consulta("UPDATE kodru_fis.mdfe SET xml_cancelamento = :xml WHERE id_mdfe = :id_mdfe");
            q->ParamByName("xml")->SetAsMemo(l.Text());
            q->ParamByName("id_mdfe")->SetAsInteger(id);
            q->ExecSQL();
        }
        if (db && db->InTransaction()) db->Commit();
    } catch (const std::exception& e) {
        if (db && db->InTransaction()) db->Rollback();
        // Whatever type was caught, the caller receives a plain Exception with the same text,
        // raised after the rollback.
        throw Exception(e.what());
    }
}

// Records a cancellation found in a return handled by atualizarSituacaoMDFe; cancelarMDFe writes
// its own result another way. The block turns replication mode on around the update and ends with
// its own COMMIT, so it also closes any transaction open on the session. NVL keeps the stored XML
// when the bound one is null.
void TF_eDoc_Nativo::setarSituacaoMDFeCancelado(const TRetornoManager& r) {
    try {
        QueryPtr q = Consulta(
            "BEGIN KODRU.PKG_RPL.ENABLE_REPLICATION_MODE; UPDATE kodru_fis.mdfe SET situacao_mdfe = 'C', "
            "usuario_cancelamento = TRIM(USER), xml_cancelamento = NVL(:xml, xml_cancelamento), "
            "data_cancelamento = TO_DATE(:data, 'DD/MM/YYYY HH24:MI:SS') WHERE id_mdfe = :id_mdfe; "
            "KODRU.PKG_RPL.DISABLE_REPLICATION_MODE; COMMIT; END;");
        q->ParamByName("xml")->SetAsMemo(r.XML ? r.XML->Text() : std::string());
        q->ParamByName("data")->SetAsString(r.dataCancelamento);
        q->ParamByName("id_mdfe")->SetAsFloat(r.id_documento);
        q->ExecSQL();
    } catch (const std::exception& e) {
        // If the block failed after switching replication mode on, its own switch-off was never
        // reached, so it is repeated here. A failure of this second call is swallowed so that the
        // first error is the one reported.
        try {
            Consulta("BEGIN KODRU.PKG_RPL.DISABLE_REPLICATION_MODE; END;")->ExecSQL();
        } catch (const std::exception&) {
        }
        throw Exception("Problemas ao setar a MDFe Cancelado\r" + std::string(e.what()));
    }
}

// ---------------------------------------------------------------- closing

void TF_eDoc_Nativo::encerrarFacade() {
    if (!abaMDFeAtiva()) return;
    TQuery* sel = selecionarMDFe();
    if (!edoc_mdfe::VerificaSelecaoEncerramentoMDFe(sel)) return;
    if (MessageDlg("Deseja realmente Encerrar esta(s) MDFe(s)?", mtConfirmation, {mbYes, mbNo}) != mrYes) return;
    limparLog();
    habilitarBotoes(false, false);
    // Turns the buttons back on when the method is left, by whatever path, including an exception
    // thrown inside a handler below.
    struct Religa {
        TF_eDoc_Nativo* f;
        ~Religa() { f->habilitarBotoes(true, false); }
    } religa{this};
    try {
        // The loop sits inside one try, so the first manifest whose closing throws stops those
        // after it. One that is merely not authorised gets a warning and the loop continues.
        for (sel->First(); !sel->Eof(); sel->Next()) encerrarMDFe(sel->FieldByName("ID_MDFE")->AsInteger());
        atualizarGradeMDFe(sel);
    } catch (const EAbort&) {
        atualizarGradeMDFe(sel);
    } catch (const std::exception& e) {
        atualizarGradeMDFe(sel);
        exibirLog("", clRed);
        exibirLog(e.what(), clRed);
    }
}

// Closes one manifest at the service, then asks for its state and stores what that query says. The
// closing reply is only checked for errors; the date and protocol written to the row come from the
// later query.
void TF_eDoc_Nativo::encerrarMDFe(int id) {
    Q_EncerramentoMDFe->Close();
    Q_EncerramentoMDFe->ParamByName("id_mdfe")->SetAsInteger(id);
    Q_EncerramentoMDFe->Open();
    if (Txt(Q_EncerramentoMDFe, "SITUACAO_MDFE") != "A") {
        Aviso("Atenção! Somente é permitido encerrar uma MDFe na situação \"Autorizada\"!");
        return;
    }
    exibirLog("Configurando Encerramento...", clBlack);
    TDatabase* db = BancoPrincipal();
    try {
        if (db && !db->InTransaction()) db->StartTransaction();
        exibirLog("Carregando dados Encerramento...", clBlack);
        exibirLog("Recebendo Retorno...", clBlack);
        const std::string chave = Txt(Q_EncerramentoMDFe, "CHAVE_ACESSO");
        const std::string resposta = spdMDFe->EncerrarMDFe(
            chave, Txt(Q_EncerramentoMDFe, "NUMERO_PROTOCOLO"), Txt(Q_EncerramentoMDFe, "DATA_HORA_EVENTO"), "1",
            Txt(Q_EncerramentoMDFe, "DATA_ENCERRAMENTO_MDFE"), Txt(Q_EncerramentoMDFe, "EMITENTE_UF_CODIGO_IBGE"),
            Txt(Q_EncerramentoMDFe, "EMITENTE_MUNICIPIO_CODIGO"), Txt(Q_EncerramentoMDFe, "FUSO_HORARIO"), "");
        validaException(resposta);
        exibirLog("Processando retorno...", clBlack);
        // The transaction ends before the follow-up query. The situation is written afterwards by
        // a block that commits by itself.
        if (db && db->InTransaction()) db->Commit();
        TRetornoManager r;
        // The new situation is not assumed: if the service does not yet report E, the row stays as
        // it was, and the result line shows what was returned.
        consultarMDFeSefaz(chave, r, id);
        r.numero_documento = Txt(Q_EncerramentoMDFe, "NUMERO_MDFE");
        setarSituacaoMDFeEncerrado(r);
        exibirRetornoMDFe(r, "");
    } catch (const std::exception& e) {
        MessageDlg("Ocorreu um erro durante o Encerramento da MDFe.\rVerifique a mensagem destacada em vermelho no campo "
                   "\"Progresso\" !",
                   mtError, {mbOK});
        if (db && db->InTransaction()) db->Rollback();
        // The dialog points the user to the progress field; this rethrown text is what
        // encerrarFacade then prints there in red.
        throw Exception(e.what());
    }
}

void TF_eDoc_Nativo::setarSituacaoMDFeEncerrado(const TRetornoManager& r) {
    // Needed because encerrarMDFe calls this with whatever situation the query returned; without
    // it, a manifest still open would be marked as closed.
    if (r.situacao != "E") return;
    setarSituacaoMDFe(static_cast<int>(r.id_documento),
                      "BEGIN UPDATE kodru_fis.mdfe SET situacao_mdfe = 'E', "
                      "data_encerramento = TO_DATE(:data, 'dd/MM/YYYY HH24:MI:ss'), "
                      "numero_protocolo_encerramento = :protocolo, usuario_encerramento = TRIM(USER) "
                      "WHERE id_mdfe = :id_mdfe; COMMIT; END;",
                      "Problemas ao setar a MDFe para Encerrada",
                      {{"data", Variant(r.dataEncerramento)}, {"protocolo", Variant(r.protocoloEncerramento)}});
}

// ---------------------------------------------------------------- e-mail

void TF_eDoc_Nativo::gerenciaReenvioEmailsMDFe(TQuery* sel, bool apos) {
    for (sel->First(); !sel->Eof(); sel->Next()) {
        // Right after a send the selection may hold manifests that were not authorised, and these
        // are skipped. A resend asked for by the user takes every selected row.
        if (apos && Txt(sel, "SITUACAO_MDFE") != "A") continue;
        const std::string chave = Txt(sel, "CHAVE_ACESSO");
        const std::string numero = Txt(sel, "NUMERO_MDFE");
        try {
            // The two temporary files carry the access key as their name, so manifests in the same
            // run do not overwrite each other's attachments.
            const std::string xml = GetNomeDiretorioTemp() + chave + ".xml";
            const std::string pdf = GetNomeDiretorioTemp() + chave + ".pdf";
            TStringList l;
            l.SetText(Txt(sel, "ARQUIVO_MDFE"));
            // The XML file and the PDF must both be on disk before the first message, since the
            // mailing call receives their paths.
            l.SaveToFile(xml, TEncoding::UTF8);
            spdMDFe->ExportarMDFe(l.Text(), "", pdf, 1);
            if (!apos) {
                exibirLog("Configurando envio de email...", clBlack);
                exibirLog("Carregando parâmetros...", clBlack);
            }
            Q_MDFeEmail->Close();
            Q_MDFeEmail->ParamByName("id_mdfe")->SetValue(sel->FieldByName("ID_MDFE")->Value());
            Q_MDFeEmail->ParamByName("codigo_empresa")->SetValue(sel->FieldByName("CODIGO_EMPRESA")->Value());
            Q_MDFeEmail->Open();
            // One message goes out per returned row, and the server, account and sender are read
            // again each time because they come from the same row as the recipient.
            for (Q_MDFeEmail->First(); !Q_MDFeEmail->Eof(); Q_MDFeEmail->Next()) {
                if (!apos) exibirLog("Enviando email...", clBlack);
                TspdEmailSettings& m = spdMDFe->EmailSettings;
                m.ServidorSmtp = Txt(Q_MDFeEmail, "SERVIDOR_SMTP");
                // 587 is used when the port column does not hold an integer.
                m.Porta = StrToIntDef(Txt(Q_MDFeEmail, "PORTA_SMTP"), 587);
                m.EmailRemetente = Txt(Q_MDFeEmail, "EMAIL_REMETENTE");
                m.Usuario = Txt(Q_MDFeEmail, "USUARIO_AUT_SMTP");
                m.Senha = Txt(Q_MDFeEmail, "SENHA_EMAIL");
                m.EmailDestinatario = Txt(Q_MDFeEmail, "EMAIL");
                // m refers to the component's own settings, which outlive this message, so copy
                // lists left from an earlier use are emptied.
                m.CC.clear();
                m.CCo.clear();
                m.Assunto = "Envio de Manifesto Eletrônico de Documentos Fiscais";
                m.Mensagem = "Segue em anexo o XML e o PDF do Manifesto Eletrônico de Documentos Fiscais";
                spdMDFe->EnviaEmailXMLMDFe(xml, pdf, m.EmailDestinatario);
                if (!apos) {
                    exibirLog("Recuperando retorno...", clBlack);
                    exibirLog("! MDFe: " + numero + " ! Destinatário :" + m.EmailDestinatario, clGreen);
                }
            }
        } catch (const std::exception& e) {
            // The try is inside the loop, so a manifest that cannot be mailed does not hold back
            // the next. After a send the error is not logged, as the manifest itself was already
            // authorised.
            habilitarBotoes(true, true);
            if (!apos) exibirLog(e.what(), clRed);
        }
    }
}

// ---------------------------------------------------------------- observations and drivers

void TF_eDoc_Nativo::btnObservacaoMDFeClick(TObject*) {
    edoc_mdfe::AbreObservacoesMDFe(this, this, selecionarMDFe(), Q_Observacoes, DS_Observacoes);
}

void TF_eDoc_Nativo::btnInserirCondutorClick(TObject*) {
    selecionarMDFe();
    inserirCondutorMDFe();
}

// The driver is added by the shared MDF-e routine with the client from ClienteNFCe, not through
// the spdMDFe component used elsewhere here.
void TF_eDoc_Nativo::inserirCondutorMDFe() { edoc_mdfe::InserirCondutorMDFe(*this, ClienteNFCe()); }
