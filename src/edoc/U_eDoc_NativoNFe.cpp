// TF_eDoc_Nativo: the NF-e through the in-process component: batch send with the receipt
// consultations, EPEC, resolve, state writes, cancellation (NF-e and NFC-e) and voiding.
#include <memory>

#include "platform/edoc_vendor/Componentes.h"
#include "platform/os/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_eDocComum.h"
#include "src/edoc/U_Inutilizacao_CTe.h"
#include "src/edoc/U_Inutilizacao_eDoc.h"
#include "src/edoc/U_eDocSelecaoCancelamento.h"
#include "src/edoc/U_eDocNFeCancelamento.h"
#include "src/edoc/U_eDocRetorno.h"
#include "src/edoc/U_eDocTX2.h"
#include "src/edoc/U_eDocTX2NFe.h"
#include "src/edoc/U_eDocValePallet.h"
#include "src/edoc/U_eDocNFSe.h"
#include "src/edoc/U_eDoc_Nativo.h"
#include "src/edoc/U_eDoc_NativoComum.h"

using namespace edoc_nativo;

namespace {

// The search is case-sensitive, so callers that must ignore case pass text already upper-cased, as
// tratarRetornoContingencia does.
bool Contem(const std::string& texto, const char* parte) { return texto.find(parte) != std::string::npos; }

std::string CarregaUtf8(const std::string& arquivo) {
    TStringList l;
    l.LoadFromFile(arquivo, TEncoding::UTF8);
    return l.Text();
}

}  // namespace

// ---------------------------------------------------------------- outcomes

void TF_eDoc_Nativo::completarRetornoComponente(const TRetornoManager& lido, TRetornoManager& r, double id) {
    // The two records use the same field names differently. In lido, the component's reading,
    // situacao holds the authority's numeric code. In r, that code goes to codigoRetorno and
    // situacao holds the one-letter state derived from it. Passing an already completed record
    // back in as lido would therefore lose the code; consultarResolverNFe rebuilds one for that
    // reason.
    try {
        r.id_documento = id;
        r.chaveAcesso = lido.chaveAcesso;
        const std::string& k = r.chaveAcesso;
        // The last character of the access key is its check digit. The empty test matters because
        // size() - 1 would wrap around on an empty key and substr would throw.
        if (!k.empty()) r.digitoChaveAcesso = k.substr(k.size() - 1);
        // The fields are cut from the key by zero-based offset: 20-21 model, 22-24 series, 25-33
        // number, 34 emission form. A key with "55", "001", "000001234" and "1" there gives model
        // 55, series 001, number 000001234 and form 1, leading zeros kept. At least 35 characters
        // are needed for offset 34 to exist; with a shorter key these four fields of r are left as
        // they came.
        if (k.size() >= 35) {
            r.numero_documento = k.substr(25, 9);
            r.serie_documento = k.substr(22, 3);
            r.formaEmissao = k.substr(34, 1);
            r.modeloDocumento = k.substr(20, 2);
        }
        // Only model 55 can be an EPEC note, recognised by the reply's wording or by form 4 in the
        // key. This flag is what makes atualizarSituacaoNFe send the note again, so it must be set
        // after the model and form have been cut from the key.
        r.EPEC = r.modeloDocumento == "55" && (Contem(lido.descricaoSituacao, " EPEC ") || r.formaEmissao == "4");
        r.codigoRetorno = lido.situacao;
        r.descricaoRetorno = lido.descricaoSituacao;
        // A blank code gives an empty state, for which atualizarSituacaoNFe writes nothing. A code
        // that is not a number is not treated as blank: it becomes 0 and still goes through the
        // mapping.
        r.situacao = Trim(lido.situacao).empty() ? std::string() : SituacaoPorCodigoRetorno(StrToIntDef(Trim(lido.situacao), 0));
        r.protocolo = lido.protocolo;
        r.dataAutorizacao = lido.dataAutorizacao;
        r.dataCancelamento = lido.dataCancelamento;
        r.dataEncerramento = lido.dataEncerramento;
        r.protocoloCancelamento = lido.protocoloCancelamento;
        r.protocoloEncerramento = lido.protocoloEncerramento;
        // The XML object wins over the plain text field when the component's record has one.
        r.xmlDestinatario = lido.XML ? lido.XML->Text() : lido.xmlDestinatario;
        if (!r.situacao.empty()) r.descricaoSituacao = buscarDescricaoSituacao(r.situacao);
    } catch (const std::exception& e) {
        // Callers get one exception type with a user-facing prefix, whatever failed above; r may
        // be partly filled by then.
        throw Exception("Atenção! O Manager eDoc encontrou problemas com este documento! Verifique! \r" +
                        std::string(e.what()));
    }
}

// Completes r from the component's record and then, if the reply's wording shows that a
// contingency emission was registered, overrides the outcome with "in processing". F is the
// description of the emission form in use. With an empty F none of the wording tests runs and r
// keeps the plain reading, which is how consultarResolverNFe calls it.
void TF_eDoc_Nativo::tratarRetornoContingencia(double id, const TRetornoManager& componente, TRetornoManager& r,
                                               const std::string& F) {
    try {
        // Upper-cased once because the words tested below are in capitals; the component's text
        // may come in mixed case.
        const std::string L = AnsiUpperCase(componente.descricaoSituacao);
        bool registrada = false;
        // Each form needs all its words together. For EPEC, a text with "EPEC" and "124" but
        // neither "RECEBIDO" nor "ENVIAD" is not a registration; "ENVIAD" is cut short so that it
        // matches both ENVIADO and ENVIADA.
        if (F == "FS-DA") registrada = Contem(L, "REGISTRADA") && Contem(L, "999");
        else if (F == "CONTINGENCIA") registrada = Contem(L, "REGISTRADA");
        else if (F == "DPEC") registrada = Contem(L, "DPEC") && Contem(L, "124") && Contem(L, "RECEBIDO");
        else if (F == "EPEC") registrada = Contem(L, "EPEC") && Contem(L, "124") && (Contem(L, "RECEBIDO") || Contem(L, "ENVIAD"));
        TRetornoManager lido;
        completarRetornoComponente(componente, lido, id);
        // The assignment of the whole record replaces every field of r, so the XML pointer the
        // caller had there is kept aside and put back afterwards.
        const TStringList* xml = r.XML;
        r = lido;
        r.XML = const_cast<TStringList*>(xml);
        if (r.EPEC && r.codigoRetorno == "468")
            r.descricaoRetorno += "\rPor Favor Aguarde o Compartilhamento do Evento EPEC pela Sefaz Nacional e Realize a "
                                  "Trasmissão da NFe Novamente.";
        // State "P" sends atualizarSituacaoNFe down its processing branch, whatever the code in
        // the reply mapped to. This must come after r = lido, which would otherwise overwrite
        // these values.
        if (registrada) {
            r.codigoRetorno = F == "FS-DA" || F == "CONTINGENCIA" ? "999" : "124";
            r.situacao = "P";
            r.descricaoSituacao = "Processamento";
            r.descricaoRetorno = F == "CONTINGENCIA" ? std::string("MDFe emitido em Contingência") : "NFe emitida em Contingência " + F;
            r.descricaoFormaEmissao = F;
        }
    } catch (const std::exception& e) {
        throw Exception("Atenção! O Manager eDoc encontrou problemas com esta NFe! Verifique! \r" + std::string(e.what()));
    }
}

// ---------------------------------------------------------------- state writes

void TF_eDoc_Nativo::setarSituacaoNFeProcessamento(int id) { edoc_comum::SetarSituacaoNFeProcessamento(id); }

void TF_eDoc_Nativo::setarSituacaoNFeAutorizada(const TRetornoManager& r) { edoc_comum::SetarSituacaoNFeAutorizada(r); }

void TF_eDoc_Nativo::setarSituacaoNFeDigitacao(int id) { edoc_comum::SetarSituacaoNFeDigitacao(id); }

void TF_eDoc_Nativo::setarSituacaoNFeDenegada(int id) { edoc_comum::SetarSituacaoNFeDenegada(id); }

// Stores the emission form through the package and commits at once, so the change stays even if
// the send that follows fails.
void TF_eDoc_Nativo::setarFormaEmissaoNFe(int id, int forma) {
    try {
        QueryPtr q = Consulta(
            "BEGIN kodru_nfe.pkg_nota_fiscal.setarformaemissao(p_id_nota => :p_id_nota, p_forma_emissao => :p_forma_emissao, "
            "p_justificativa => :p_justificativa); COMMIT; END;");
        q->ParamByName("p_id_nota")->SetAsInteger(id);
        q->ParamByName("p_forma_emissao")->SetAsInteger(forma);
        // Form 1 is the normal one and carries no justification; any other form takes the
        // contingency reason currently given on the screen.
        q->ParamByName("p_justificativa")->SetAsString(forma == 1 ? std::string() : motivoContingenciaAtual());
        q->ExecSQL();
    } catch (const std::exception& e) {
        throw Exception("Problemas ao setar a forma de Emissão para Contingência! " + std::string(e.what()));
    }
}

// Runs and commits on its own. The stored receipt number is what resolverReciboInteiro later
// searches by to find the other notes of the same batch.
void TF_eDoc_Nativo::setarNumeroReciboNFe(int id, const std::string& recibo) {
    executarBloco("BEGIN KODRU.PKG_RPL.ENABLE_REPLICATION_MODE; "
                  "UPDATE kodru_nfe.nota_fiscal SET numero_recibo = :pNumeroRecibo WHERE id_nota_fiscal = :pIdNota; "
                  "KODRU.PKG_RPL.DISABLE_REPLICATION_MODE; COMMIT; END;",
                  {{"pNumeroRecibo", Variant(recibo)}, {"pIdNota", Variant(id)}}, "Problemas ao setar o recibo na NFe! ");
}

void TF_eDoc_Nativo::gravarXMLNFeArquivo(int id, const TStringList& xml) {
    // An empty list must not replace a document already stored in the note.
    if (xml.Count() == 0) return;
    try {
        QueryPtr q = Consulta("UPDATE kodru_nfe.nota_fiscal SET arquivo_nfe = :xml WHERE id_nota_fiscal = :id_nota");
        q->ParamByName("xml")->SetAsMemo(xml.Text());
        q->ParamByName("id_nota")->SetAsInteger(id);
        q->ExecSQL();
    } catch (const std::exception& e) {
        throw Exception("Problemas ao setar o XML na NFe!\r" + std::string(e.what()));
    }
}

// The component's recipient files are found by name: its configured directory, the access key and
// a suffix, "-nfe.xml" for the note and "-caneve.xml" for its cancellation. The name is only built
// here; callers test whether the file exists.
std::string TF_eDoc_Nativo::arquivoXmlDestinatario(const std::string& chave, const std::string& sufixo) {
    return IncludeTrailingPathDelimiter(spdNFe->GetDiretorioXmlDestinatario()) + chave + sufixo;
}

// Writes the state letter of r to the database. A letter other than A, G, C, P or D, the empty one
// included, changes nothing. With reenviar true, an EPEC note in processing is also sent again
// from here; reenviarNFe calls back with false, which stops the two methods from calling each
// other without end.
void TF_eDoc_Nativo::atualizarSituacaoNFe(TRetornoManager& r, bool reenviar) {
    // The record carries the id as a floating-point number, while the state writers take an int.
    const int id = static_cast<int>(r.id_documento);
    if (r.situacao == "A") {
        setarSituacaoNFeAutorizada(r);
    } else if (r.situacao == "G") {
        setarSituacaoNFeDenegada(id);
    } else if (r.situacao == "C") {
        setarSituacaoNFeCancelada(r.protocoloCancelamento, r.dataCancelamento, std::string(), id);
    } else if (r.situacao == "P") {
        setarSituacaoNFeProcessamento(id);
        TGeradorTX2NFe::validarRegraTransportadora(id);
        // r is passed by reference, so when the re-send gets an outcome it replaces the EPEC one,
        // and the caller then shows the newer result.
        if (r.EPEC && reenviar) reenviarNFe(id, r);
    } else if (r.situacao == "D") {
        // Going back to typing also resets the form to 1. enviarLoteNFe stamps the screen's form
        // only on notes whose form is null or 1, so without this reset a note would keep its old
        // contingency form on the next send.
        setarSituacaoNFeDigitacao(id);
        setarFormaEmissaoNFe(id, 1);
    }
}

// The NFS-e tab has its own list and its own remarking. For the others, the cancellation group is
// handed over only while the NF-e tab is visible; elsewhere a null pointer is passed.
void TF_eDoc_Nativo::remarcarSelecaoNFe(TQuery* tratadas) {
    if (abaNFSeAtiva()) {
        remarcarSelecaoNFSe(tratadas);
        return;
    }
    edoc_comum::RemarcaSelecaoNFe(datasetDocumentoAtual(), tratadas, TabSheetNFe->TabVisible() ? GroupCancelamento : nullptr,
                                  [this](const std::string& t) { exibirLog(t, clBlack); });
}

// ---------------------------------------------------------------- send

bool TF_eDoc_Nativo::validarSelecaoNFe(TQuery* sel, const std::string& operacao) {
    return edoc_comum::ValidaSelecaoNFe(sel, operacao, formaEmissaoAtual().codigo, motivoContingenciaAtual());
}

// Generates the TX2 text of one note into nota, from which callers then read NFe and chave_acesso.
// On false they call Abort, so a note that could not be generated stops the send before anything
// is transmitted.
bool TF_eDoc_Nativo::gerarTX2NFe(TNFe& nota) {
    TContextoTX2NFe c;
    c.ambiente = ambienteLetra();
    c.log = [this](const std::string& t, TColor cor) { exibirLog(t, cor); };
    c.voltarDigitacao = [this](int id) { setarSituacaoNFeDigitacao(id); };
    // The payments ask the manager service's NFC-e status when the screen shows no environment;
    // without a reachable service they take "P".
    c.ambienteManager = [this]() {
        try {
            // An unreachable service must not stop the generation, so the failure becomes an empty
            // environment.
            return ValidarStatusNFeParametros(ClienteNFCe().Get("/ManagerAPIWeb/nfce/status")).Ambiente;
        } catch (const std::exception&) {
            return std::string();
        }
    };
    c.componente = true;
    return TGeradorTX2NFe(c).gerarTX2NFe(nota);
}

void TF_eDoc_Nativo::enviarNFeFacade(TQuery* sel) {
    edoc_comum::EnviaNFe(*this, sel, [&] { enviarLoteNFe(sel); });
}

// Works in stages: each note is stamped and turned into TX2, the texts are joined and converted to
// one XML, and that XML goes out either as an EPEC event or as an ordinary batch. An ordinary
// batch is then followed by its receipt, and each protocol is matched to its note by access key.
void TF_eDoc_Nativo::enviarLoteNFe(TQuery* sel) {
    // The order of these tests matters: the shipment's field is read only once the query is known
    // to be open and to have a row.
    if (TabSheetRomaneio->TabVisible() && Q_Romaneio->Active() && !Q_Romaneio->IsEmpty() &&
        validarChaveAdquirenteRomaneio(Q_Romaneio->FieldByName("SEQUENCIAL_ROMANEIO")->AsInteger())) {
        exibirLog(TraduzMensagemErro("Não foi possível transmitir a nota. Para faturamentos do tipo Remessa por Conta e "
                                     "Ordem é necessário informar a Chave de Acesso da Nota de Venda do Adquirente no "
                                     "Fechamento do Romaneio e Fechar a Remessa."),
                  clRed);
        return;
    }
    if (TabSheetOrdemCompra->TabVisible() && edoc_comum::EntradaEDevolucaoJuntas(sel)) return;
    exibirLog("Montando lote de envio NFe...", clBlack);
    // Read once, so all notes of the batch are handled under the same form even though the loop
    // runs many database steps.
    const TFormaEmissao forma = formaEmissaoAtual();
    struct Nota {
        int id;
        std::string chave;
    };
    // The authority's protocols identify notes by access key, not by database id, so both are kept
    // to lead each protocol back to its row.
    std::vector<Nota> notas;
    std::string lote;
    for (sel->First(); !sel->Eof(); sel->Next()) {
        const int id = sel->FieldByName("ID_NOTA_FISCAL")->AsInteger();
        // A note already marked with a contingency form keeps it. One with form 4, sent again by
        // resolverNFeFacade in normal mode, is still form 4 after this line, while a null or 1
        // takes the screen's form.
        if (sel->FieldByName("FORMA_EMISSAO")->IsNull() || sel->FieldByName("FORMA_EMISSAO")->AsInteger() == 1)
            setarFormaEmissaoNFe(id, forma.codigo);
        // These writes come before the generation: state first, then the carrier rule, then the
        // numbering, which is also written into sel. A query passed as sel must therefore accept
        // edits.
        setarSituacaoNFeProcessamento(id);
        TGeradorTX2NFe::validarRegraTransportadora(id);
        edoc_comum::AtualizaNumeracaoNFe(datasetDocumentoAtual(), sel);
        TNFe nota;
        nota.id_nota = id;
        nota.descricaoFormaEmissao = forma.descricao;
        // Abort leaves the whole batch, not just this note. Nothing has been sent yet, but notes
        // handled earlier in the loop already have their state written.
        if (!gerarTX2NFe(nota)) Abort();
        lote += textoTX2(nota.NFe);
        notas.push_back({id, nota.chave_acesso});
        exibirLog("NFe " + Txt(sel, "NUMERO_DOCUMENTO") + " adicionado ao lote.", clBlack);
    }
    exibirLog("Enviando Lote...aguardando retorno da SEFAZ", clBlack);
    // The concatenated TX2 texts of all notes are converted in one call, so a batch of three notes
    // gives one XML to sign and send, not three.
    const std::string xml = spdNFe->ConverterLoteParaXml(lote, lkTXTDataSet, "pl_009o");

    // Under EPEC only the advance event is sent here, built from the batch XML with the state's
    // time zone and the server's clock. The notes themselves stay in processing and have no
    // receipt; they are transmitted later, in normal mode, through resolverNFeFacade.
    if (forma.descricao == "EPEC") {
        const std::string epec = spdNFe->MontarEPEC("1", xml, FusoHorarioUF(spdNFe->GetUF()),
                                                    FormataDataHoraXML(DataHoraServidor(), ""));
        const std::string resposta = spdNFe->EnviarEPEC(spdNFe->AssinarEPEC(epec));
        // The event must have been registered: a refused EPEC leaves nothing to print under.
        TRetornoManager ev = LeRetornoEvento(resposta);
        TomaXml(ev);
        // 135 and 136 are the authority's two codes for a registered event, the second for one not
        // yet linked to a note; under EPEC the note has not arrived there, so both count as
        // success.
        if (ev.codigoRetorno != "135" && ev.codigoRetorno != "136")
            throw Exception("Evento EPEC não registrado pela SEFAZ: " + ev.codigoRetorno + " - " + ev.descricaoRetorno);
        exibirLog("Finalizada transmissao EPEC", clBlack);
        return;
    }

    const std::string resposta = spdNFe->EnviarNF("1", spdNFe->AssinarNota(xml));
    validaException(resposta);
    TRetornoManager envio = LeRetornoEnvio(resposta);
    TomaXml(envio);
    exibirLog("Processando retorno...", clBlack);
    // Without a receipt there is nothing to consult, so the send ends here with the authority's
    // code and text.
    if (envio.recibo.empty())
        throw Exception("Lote não recebido pela SEFAZ: " + envio.situacao + " - " + envio.descricaoSituacao);

    // Waits 5000 before the first consultation to give the authority time to process the batch;
    // later waits use the configured interval.
    TRetornoRecibo recibo = consultarReciboNFe(envio.recibo, static_cast<int>(notas.size()), 5000);

    for (const Nota& n : notas) {
        // Stored before the outcome is examined. If the batch is still being processed, the notes
        // stay in "P" with this number, which is what resolverReciboInteiro needs to pick them up.
        setarNumeroReciboNFe(n.id, envio.recibo);
        const std::string arquivo = arquivoXmlDestinatario(n.chave, "-nfe.xml");
        // The file may not be there; the note's stored XML is then left alone, and the resolve
        // tries again when it finds the column empty.
        if (FileExists(arquivo)) {
            TStringList l;
            l.SetText(CarregaUtf8(arquivo));
            gravarXMLNFeArquivo(n.id, l);
        }
    }
    // 104 means that the batch was processed, so only then are there protocols per note to apply.
    // It says nothing about whether each note was accepted; that is in each protocol's own code.
    if (recibo.cStat == "104") {
        for (TRetornoManager& p : recibo.protNFe)
            for (const Nota& n : notas) {
                // A protocol without a key cannot be tied to a note and is passed over, as is one
                // whose key belongs to another note of the batch.
                if (p.chaveAcesso.empty() || p.chaveAcesso != n.chave) continue;
                TRetornoManager r;
                tratarRetornoContingencia(n.id, p, r, forma.descricao);
                // The re-send is allowed here: an ordinary batch can contain a note recognised as
                // EPEC and still in processing.
                atualizarSituacaoNFe(r, true);
                TLinhaLog l = exibirResultadoDocumento(r, "NFe");
                exibirLog(l.texto, l.cor);
            }
    } else {
        exibirLog("Lote " + envio.recibo + " ainda não processado pela SEFAZ. Utilize o botão Resolve.", clRed);
    }
    // Releases what the receipt holds once all protocols have been read; p in the loop above
    // refers into it, so this cannot move up.
    LiberaRecibo(recibo);

    // The selection is made again instead of reusing sel, because the states were changed after
    // sel was read, and the e-mail check must work on the notes as they are now.
    TQuery* autorizadas = selecionarNFe();
    if (verificaSelecaoReenviarEmail(autorizadas, true)) gerenciaReenvioemails(autorizadas, true);
}

// Sends a single note again through the normal service, with its TX2 generated anew. r belongs to
// the caller and is overwritten only when a protocol arrives; otherwise it keeps the earlier
// outcome.
void TF_eDoc_Nativo::reenviarNFe(int id, TRetornoManager& r) {
    exibirLog("Envio NFe...", clBlack);
    setarSituacaoNFeProcessamento(id);
    TNFe nota;
    nota.id_nota = id;
    if (!gerarTX2NFe(nota)) Abort();
    exibirLog("Enviando NFe...aguardando retorno da SEFAZ", clBlack);
    const std::string xml = spdNFe->ConverterLoteParaXml(textoTX2(nota.NFe), lkTXTDataSet, "pl_009o");
    const std::string resposta = spdNFe->EnviarNF("1", spdNFe->AssinarNota(xml));
    validaException(resposta);
    TRetornoManager envio = LeRetornoEnvio(resposta);
    TomaXml(envio);
    exibirLog("Processando retorno...", clBlack);
    // 103 is the code of a batch received for processing. With any other code there is no receipt
    // to follow, and the note stays in the processing state written at the start.
    if (envio.situacao != "103") return;
    // Asked once and without waiting, unlike consultarReciboNFe. If the batch has no protocol yet,
    // the loop below does not run, and the note is left to a later resolve.
    TRetornoRecibo recibo = LeRetornoRecibo(spdNFe->ConsultarRecibo(envio.recibo), 1);
    for (TRetornoManager& p : recibo.protNFe) {
        setarNumeroReciboNFe(id, envio.recibo);
        const std::string arquivo = arquivoXmlDestinatario(p.chaveAcesso, "-nfe.xml");
        // An empty key would give a file name made of the suffix alone, so it is ruled out before
        // the file is looked for.
        if (!p.chaveAcesso.empty() && FileExists(arquivo)) {
            TStringList l;
            l.SetText(CarregaUtf8(arquivo));
            gravarXMLNFeArquivo(id, l);
        }
        tratarRetornoContingencia(id, p, r, formaEmissaoAtual().descricao);
        // The re-send is the outcome of an EPEC note already: no further re-send from here.
        atualizarSituacaoNFe(r, false);
        TLinhaLog l = exibirResultadoDocumento(r, "NFe");
        exibirLog(l.texto, l.cor);
    }
    LiberaRecibo(recibo);
}

// Asks for the receipt until the batch is processed or the attempts run out, and returns the last
// reply in either case. The caller must look at cStat before relying on the protocols, and release
// the returned record with LiberaRecibo.
TRetornoRecibo TF_eDoc_Nativo::consultarReciboNFe(const std::string& nRec, int quantidade, int esperaInicial) {
    // The waits block the screen as the component is synchronous; each consultation is shown so
    // the user sees the batch is still being followed.
    TRetornoRecibo recibo;
    // The configured number counts the repeats after the first consultation: 3 gives 4
    // consultations in all, while 0 or a negative value still gives one.
    const int total = FNumeroTentativas > 0 ? FNumeroTentativas + 1 : 1;
    for (int tentativa = 1; tentativa <= total; ++tentativa) {
        // The wait comes before each consultation, the first included. With 3 repeats and an
        // initial wait of 5000 that is 5000 once and then the configured interval three times;
        // there is no wait after the last reply.
        Espera(tentativa == 1 ? esperaInicial : FIntervaloConsultaSefaz);
        exibirLog("Consultando recibo " + nRec + " (tentativa " + std::to_string(tentativa) + " de " +
                      std::to_string(total) + ")...",
                  clBlack);
        // Releases the previous reply before it is overwritten; on the first pass the record is
        // still empty.
        LiberaRecibo(recibo);
        recibo = LeRetornoRecibo(spdNFe->ConsultarRecibo(nRec), quantidade);
        if (recibo.cStat == "104") break;
        exibirLog("Lote em processamento: " + recibo.cStat + " - " + recibo.xMotivo, clBlack);
    }
    return recibo;
}

// Sends notes whose XML is already stored, in one batch and with no new generation or signing. It
// starts at the query's current row and does not go to the first one, so the caller's position
// decides which notes are included.
void TF_eDoc_Nativo::enviar_nfeEpec_completo(TQuery* q_notas) {
    try {
        std::string lote;
        std::vector<std::pair<int, std::string>> notas;  // id, key
        std::vector<std::string> documentos;
        TBookmarkGuard volta(q_notas);
        for (; !q_notas->Eof(); q_notas->Next()) {
            lote += Txt(q_notas, "ARQUIVO_NFE");
            notas.emplace_back(q_notas->FieldByName("ID_NOTA_FISCAL")->AsInteger(), Txt(q_notas, "CHAVE_ACESSO"));
            // Kept in the same order as notas, because index i below must mean the same note in
            // both vectors.
            documentos.push_back(Txt(q_notas, "ARQUIVO_NFE"));
        }
        const std::string resposta = spdNFe->EnviarNF("1", lote);
        validaException(resposta);
        TRetornoManager R = LeRetornoEnvio(resposta);
        TomaXml(R);
        exibirLog("Processando retorno...", clBlack);
        // A batch that was not received leaves the notes and their states untouched.
        if (R.situacao != "103") return;
        // "105" is a batch still in processing: consulted again, as the ordinary send does.
        TRetornoRecibo recibo = consultarReciboNFe(R.recibo, static_cast<int>(notas.size()), 0);
        for (TRetornoManager& p : recibo.protNFe)
            for (size_t i = 0; i < notas.size(); ++i) {
                if (p.chaveAcesso.empty() || p.chaveAcesso != notas[i].second) continue;
                if (!R.recibo.empty()) setarNumeroReciboNFe(notas[i].first, R.recibo);
                TRetornoManager r;
                tratarRetornoContingencia(notas[i].first, p, r, formaEmissaoAtual().descricao);
                // The document that was sent replaces whatever the reply brought. This must come
                // after tratarRetornoContingencia, which rewrites the field, and before the state
                // write that receives r.
                r.xmlDestinatario = documentos[i];
                atualizarSituacaoNFe(r, true);
                TLinhaLog l = exibirResultadoDocumento(r, "NFe");
                exibirLog(l.texto, l.cor);
            }
        LiberaRecibo(recibo);
    } catch (const EAbort&) {
        // An abort goes up unchanged; the general handler below would turn it into an ordinary
        // error.
        throw;
    } catch (const std::exception& e) {
        throw Exception(e.what());
    }
}

// ---------------------------------------------------------------- consult and resolve

void TF_eDoc_Nativo::consultarNFePorChave(const std::string& chave, TRetornoManager& r, double id) {
    // Consults one note at the authority and completes r from the reply. If the regular reader
    // fails on a reply that still has a status code, the main fields are cut from the raw text
    // instead.
    const std::string resposta = spdNFe->ConsultarNF(chave);
    TRetornoManager lido;
    try {
        lido = LeRetornoSefaz(resposta);
        TomaXml(lido);
        // Both possible sources of the recipient XML are cleared, so r leaves with an empty
        // xmlDestinatario: a consultation reply is not the note's document and must not be taken
        // for it.
        lido.XML = nullptr;
        lido.xmlDestinatario.clear();
    } catch (const std::exception&) {
        // Without a status code the reply holds nothing to work with, so the reader's own error
        // goes up.
        if (!Contem(resposta, "cStat")) throw;
        // Drops whatever the failed reading had already filled, so no old value mixes with the
        // tags read below. The dates are not recovered on this path and stay empty.
        lido = TRetornoManager();
        lido.situacao = ExtraiValorTag(resposta, "<cStat", "</cStat");
        lido.protocolo = ExtraiValorTag(resposta, "<nProt", "</nProt");
        lido.chaveAcesso = ExtraiValorTag(resposta, "<chNFe", "</chNFe");
        lido.descricaoSituacao = ExtraiValorTag(resposta, "<xMotivo", "</xMotivo");
    }
    // Number, series, model and form are all derived from the key, so the requested key stands in
    // when the reply brings none.
    if (lido.chaveAcesso.empty()) lido.chaveAcesso = chave;
    completarRetornoComponente(lido, r, id);
}

// Applies the outcome in r to the note. If r is still pending or has no state, the authority is
// asked again first, using the key in r; any other state, such as "A" or "C", is written directly
// without a second consultation.
void TF_eDoc_Nativo::consultarResolverNFe(int id, TRetornoManager& r) {
    const std::string s = AnsiUpperCase(r.situacao);
    if (s == "P" || s.empty() || s == "REGISTRADA" || s == "ENVIADA" || s == "RECEBIDA") {
        exibirLog("Setando parâmetros ...", clBlack);
        exibirLog("Resolvendo NFe...", clBlack);
        const std::string chave = r.chaveAcesso;
        TRetornoManager lido;
        consultarNFePorChave(chave, lido, id);
        // lido is already completed, so its situacao holds a letter. tratarRetornoContingencia
        // completes the record once more and expects the numeric code there, so the code and its
        // text are put back into the component's layout. Handed over as it is, a state such as "P"
        // would be read as the number 0.
        TRetornoManager comp;
        comp.chaveAcesso = lido.chaveAcesso;
        comp.situacao = lido.codigoRetorno;
        comp.descricaoSituacao = lido.descricaoRetorno;
        comp.protocolo = lido.protocolo;
        comp.dataAutorizacao = lido.dataAutorizacao;
        comp.protocoloCancelamento = lido.protocoloCancelamento;
        comp.dataCancelamento = lido.dataCancelamento;
        tratarRetornoContingencia(id, comp, r, "");
    }
    exibirLog("Processando retorno...", clBlack);
    // Here the re-send is allowed, so resolving an EPEC note still in processing also transmits
    // it.
    atualizarSituacaoNFe(r, true);
    TLinhaLog l = exibirResultadoDocumento(r, "NFe");
    exibirLog(l.texto, l.cor);
}

// Resolves the notes in one of two ways: all notes of a shared receipt at once, or one by one.
// Both end in resolverNFeSeguimento. In the second way a failing note is logged in red and the
// loop goes on to the next.
void TF_eDoc_Nativo::resolverNFeFacade(TQuery* notas) {
    limparLog();
    if (!edoc_comum::ResolveNoModoNormal(formaEmissaoAtual().codigo)) return;
    if (resolverReciboInteiro(notas)) return resolverNFeSeguimento(notas);
    if (!validarSelecaoNFe(notas, "R")) return;
    try {
        for (notas->First(); !notas->Eof(); notas->Next()) {
            const int id = notas->FieldByName("ID_NOTA_FISCAL")->AsInteger();
            const std::string chave = Txt(notas, "CHAVE_ACESSO");
            try {
                if (!chave.empty() && notas->FieldByName("FORMA_EMISSAO")->AsInteger() == 4) {
                    // An EPEC note goes to the authority again, alone.
                    Q_NFe->Close();
                    // The screen's list and the key list are both narrowed to this note, so that
                    // the batch code, which reads the screen's current dataset as well as the
                    // selection it is given, works on this note alone.
                    Q_NFe->ParamByName("id_nota_fiscal")->SetAsInteger(id);
                    Q_NFe->Open();
                    LimpaClausulaIn(1);
                    InsereClausulaIn(1, Variant(id));
                    // A separate query with the selection's SQL is used so that notas keeps its
                    // rows and cursor for the rest of the loop.
                    QueryPtr uma = Consulta(Q_NFeSelecionada->SQL.Text());
                    uma->CachedUpdates = true;  // the batch writes the numbering into it
                    uma->Open();
                    enviarLoteNFe(uma.get());
                } else if (!chave.empty()) {
                    exibirLog("Consultando NFe ...", clBlack);
                    TRetornoManager r;
                    consultarNFePorChave(chave, r, id);
                    consultarResolverNFe(id, r);
                    // Only a missing document is filled in from the component's file; one already
                    // stored is not replaced.
                    if (Txt(notas, "ARQUIVO_NFE").empty()) {
                        const std::string arquivo = arquivoXmlDestinatario(chave, "-nfe.xml");
                        if (FileExists(arquivo)) {
                            TStringList l;
                            l.SetText(CarregaUtf8(arquivo));
                            gravarXMLNFeArquivo(id, l);
                        }
                    }
                } else {
                    // Without an access key there is nothing to ask the authority, so the note
                    // simply goes back to typing.
                    exibirLog("Resolvendo NFe...", clBlack);
                    setarSituacaoNFeDigitacao(id);
                    exibirLog("NFe Resolvida!!", clBlack);
                }
            } catch (const EAbort&) {
                // An abort ends the whole loop, unlike the errors handled just below, which
                // concern one note only.
                throw;
            } catch (const std::exception& e) {
                exibirLog(e.what(), clRed);
            }
            exibirLog("", clBlack);
        }
    } catch (const std::exception& e) {
        // Reached when the loop itself is broken off: the selection is marked again and the
        // billing and boleto steps of resolverNFeSeguimento are skipped.
        remarcarSelecaoNFe(notas);
        exibirLog(e.what(), clRed);
        return;
    }
    resolverNFeSeguimento(notas);
}

bool TF_eDoc_Nativo::resolverReciboInteiro(TQuery* notas) {
    // Judged by the current row alone: that note must be in processing and have a receipt,
    // otherwise the ordinary resolve takes over.
    if (notas->IsEmpty() || Txt(notas, "SITUACAO") != "P" || Txt(notas, "NUMERO_RECIBO").empty()) return false;
    try {
        QueryPtr q = Consulta(
            "SELECT count(1)over() qtde_nfe, numero_recibo, chave_acesso, id_nota_fiscal, situacao, arquivo_nfe, "
            "numero_documento FROM KODRU_NFE.NOTA_FISCAL WHERE NUMERO_RECIBO = :P_RECIBO");
        q->ParamByName("P_RECIBO")->SetAsString(Txt(notas, "NUMERO_RECIBO"));
        q->Open();
        // The window count repeats the total on each row, so the first row is enough to know how
        // many notes share the receipt.
        const int quantidade = q->IsEmpty() ? 0 : q->FieldByName("QTDE_NFE")->AsInteger();
        // With a single note on the receipt the ordinary resolve does the same work, so no
        // question is asked.
        if (quantidade <= 1) return false;
        TRetornoRecibo recibo = LeRetornoRecibo(spdNFe->ConsultarRecibo(Txt(notas, "NUMERO_RECIBO")), quantidade);
        // Releases the receipt on each way out of the block, including the early returns and the
        // exceptions.
        struct Libera {
            TRetornoRecibo& r;
            ~Libera() { LiberaRecibo(r); }
        } libera{recibo};
        if (recibo.cStat != "104") return false;
        // Asked only after the authority has confirmed the batch as processed, so the user is not
        // offered something that cannot be done yet. The answer covers notes of the receipt that
        // were not selected on the screen.
        if (MessageDlg("Deseja resolver todos os documentos em \"Processamento\" deste mesmo Lote/Recibo?", mtConfirmation,
                       {mbYes, mbNo}) != mrYes)
            return false;
        for (TRetornoManager& p : recibo.protNFe) {
            // Protocols are matched to rows by key, and only rows in processing when the query was
            // opened are touched; notes already authorised or cancelled are left alone.
            if (p.chaveAcesso.empty() || !q->Locate("CHAVE_ACESSO", Variant(p.chaveAcesso)) || Txt(q.get(), "SITUACAO") != "P")
                continue;
            const int id = q->FieldByName("ID_NOTA_FISCAL")->AsInteger();
            TRetornoManager r;
            // Gives r the state letter from the protocol in hand, so consultarResolverNFe goes
            // back to the authority only for notes that are still pending.
            completarRetornoComponente(p, r, id);
            consultarResolverNFe(id, r);
            if (Txt(q.get(), "ARQUIVO_NFE").empty()) {
                const std::string arquivo = arquivoXmlDestinatario(p.chaveAcesso, "-nfe.xml");
                if (FileExists(arquivo)) {
                    TStringList l;
                    l.SetText(CarregaUtf8(arquivo));
                    gravarXMLNFeArquivo(id, l);
                }
            }
        }
        return true;
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
        // the whole-receipt resolve is a shortcut: its failures leave the notes to the ordinary one
        return false;
    }
}

void TF_eDoc_Nativo::resolverNFeSeguimento(TQuery* notas) {
    // The steps run in this order and share one handler: an abort ends them silently, another
    // error is logged, and in both cases the steps that remain are skipped. The notes' own states
    // were written before and are not affected.
    try {
        remarcarSelecaoNFe(notas);
        SupplierPayEnviaFaturamento();
        SupplierPaySolicitaBoletos();
        tratarBoletosNotas(notas);
        capturarTransacaoCartao();
        for (notas->First(); !notas->Eof(); notas->Next())
            SupplierPayCancelaFaturamento(notas->FieldByName("ID_NOTA_FISCAL")->AsFloat());
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        exibirLog(e.what(), clRed);
    }
}

// The boletos of the notes just authorised (the in-process form of the Documentos boletos).
void TF_eDoc_Nativo::tratarBoletosNotas(TQuery* notas) {
    // Errors are handled here and not left to resolverNFeSeguimento, so a failed boleto is logged
    // and the card capture after it still runs. An abort does go up and ends the remaining steps.
    try {
        GerarBoletosNota(notas);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        exibirLog(e.what(), clRed);
    }
}

// ---------------------------------------------------------------- cancellation

void TF_eDoc_Nativo::InformacoesDoCancelamento(TObject* Sender) {
    // The dialog calls this to hand over its answers, which are copied into the screen's fields
    // because the dialog is freed before the cancellation runs. A null sender is ignored; a sender
    // of another class is an error.
    if (!Sender) return;
    auto* f = dynamic_cast<TF_eDocNFeCancelamento*>(Sender);
    if (!f) throw Exception("Invalid class typecast");
    vJustificativa = f->MemoJustificativaCancelamento->Lines()->Text();
    vReimprime = std::to_string(f->vReimprime);
    vCancelar = f->vCancelar;
    vMotivoCancelamento = f->vMotivoCancelamento;
    vRecepcaoFisica = f->vRecepcaoFisica;
    vPedidoDestino = f->vPedidoDestino;
    vVariosDocumentosComLeitor = f->vVariosDocumentosComLeitor;
}

bool TF_eDoc_Nativo::verificaSelecaoCancelamento(TQuery* sel) {
    return VerificaSelecaoCancelamentoNFe(sel, formaEmissaoAtual().codigo, V_ValidaSigSifApuracaoFechamentoAbate,
                                          V_ExistGuiaRecolhimento);
}

namespace {
// The in-process cancellation dialog for one run, freed when the run is over.
bool MostraDialogoCancelamento(TF_eDoc_Nativo& tela, TQuery* selecao) {
    // Cleared before the dialog opens, so one closed without an answer counts as not confirmed and
    // no justification from an earlier run is reused.
    tela.vCancelar = false;
    tela.vJustificativa.clear();
    std::unique_ptr<TF_eDocNFeCancelamento, TComponentFree> d(new TF_eDocNFeCancelamento(
        Application, selecao, tela.Q_ParametrosVendas, tela.TabSheetRomaneio->TabVisible(),
        [&tela](TF_eDocNFeCancelamento* s) { tela.InformacoesDoCancelamento(s); }));
    d->MemoJustificativaCancelamento->Lines()->Clear();
    d->validaReimpressao("0");
    d->ShowModal();
    // The answers are copied before reset() and restored after it, because freeing the dialog can
    // call back and overwrite them. Leaving the release to the end of the function would put it
    // after the restore.
    const bool confirmado = tela.vCancelar;
    const std::string justificativa = tela.vJustificativa;
    d.reset();
    // The dialog tells once more as it goes; the first answer is the one that counts.
    tela.vCancelar = confirmado;
    tela.vJustificativa = justificativa;
    return confirmado;
}
}  // namespace

// Chooses the cancellation by the active tab: MDF-e, CT-e, or otherwise the notes. The checks and
// the confirmation come before the buttons are disabled, so a refusal at that point leaves the
// screen as it was.
void TF_eDoc_Nativo::cancelarFacade() {
    if (abaMDFeAtiva()) {
        TQuery* sel = selecionarMDFe();
        if (!verificaSelecaoCancelamentoMDFe(sel)) return;
        if (MessageDlg("Deseja realmente Cancelar esta(s) MDFe(s)?", mtConfirmation, {mbYes, mbNo}) != mrYes) return;
        limparLog();
        habilitarBotoes(false, false);
        // Switches the buttons back on however the block is left, whether by a dismissed dialog,
        // an error or the normal end.
        struct Religa {
            TF_eDoc_Nativo* f;
            ~Religa() { f->habilitarBotoes(true, false); }
        } religa{this};
        if (!MostraDialogoCancelamento(*this, Q_NFeSelecionada)) return;
        try {
            // The first failure stops the remaining MDF-e; the grid is refreshed afterwards in
            // either case, to show those already cancelled.
            for (sel->First(); !sel->Eof(); sel->Next()) cancelarMDFe(sel->FieldByName("ID_MDFE")->AsInteger());
        } catch (const std::exception& e) {
            exibirLog("", clRed);
            exibirLog(e.what(), clRed);
        }
        atualizarGradeMDFe(sel);
        return;
    }
    if (abaCTeAtiva()) {
        cancelarCTesSelecionados(selecionarCTe());
        return;
    }
    TQuery* sel = selecionarNFe();
    if (!verificaSelecaoCancelamento(sel)) return;
    if (MessageDlg("Deseja realmente Cancelar esta(s) NFe(s)?", mtConfirmation, {mbYes, mbNo}) != mrYes) return;
    limparLog();
    habilitarBotoes(false, false);
    struct Religa {
        TF_eDoc_Nativo* f;
        ~Religa() { f->habilitarBotoes(true, false); }
    } religa{this};
    edoc_comum::RemarcaSeFalhar(*this, sel, [&] {
        // Leaves only the lambda: with the dialog dismissed, no note is cancelled and nothing is
        // marked again.
        if (!MostraDialogoCancelamento(*this, sel)) return;
        for (sel->First(); !sel->Eof(); sel->Next()) {
            // a note with a return occurrence was told in the selection check and stays as it is
            if (VerificaBO(sel->FieldByName("ID_NOTA_FISCAL")->AsInteger())) continue;
            cancelarNFe(sel->FieldByName("ID_NOTA_FISCAL")->AsInteger());
        }
        remarcarSelecaoNFe(sel);
        if (utilizaSistemaMonitoramento) CancelaMonitoramentoRomaneios();
    });
}

void TF_eDoc_Nativo::BtnCancelaIntegralClick(TObject*) { cancelarImpressao(0); }

void TF_eDoc_Nativo::BtnCancelaFormularioClick(TObject*) { cancelarImpressao(1); }

void TF_eDoc_Nativo::cancelarImpressao(int pImprime) {
    TQuery* sel = selecionarNFe();
    if (!verificaSelecaoCancelamento(sel)) return;
    if (MessageDlg("Deseja realmente Cancelar esta(s) Nota(s)?", mtConfirmation, {mbYes, mbNo}) != mrYes) return;
    struct Religa {
        TF_eDoc_Nativo* f;
        ~Religa() { f->habilitaControlesImpressao(true, false); }
    } religa{this};
    edoc_comum::RemarcaSeFalhar(*this, sel, [&] {
        habilitaControlesImpressao(false, false);
        if (MostraDialogoCancelamento(*this, sel)) {
            // 0 cancels the whole invoice, 1 only its printed form
            vReimprime = std::to_string(pImprime);
            for (sel->First(); !sel->Eof(); sel->Next()) {
                if (VerificaBO(sel->FieldByName("ID_NOTA_FISCAL")->AsInteger())) continue;
                CancelaNotaImpressa(sel->FieldByName("ID_NOTA_FISCAL")->AsFloat());
            }
        }
        remarcarSelecaoNFe(sel);
        // The group is shown without its protocol panel, and only after a confirmed cancellation
        // on the NF-e tab.
        if (vCancelar && TabSheetNFe->TabVisible()) {
            GroupCancelamento->SetVisible(true);
            PnlProtocolo->SetVisible(false);
            GroupCancelamento->SetHeight(50);
        }
    });
}

void TF_eDoc_Nativo::CancelaNotaImpressa(double id) {
    Q_cancelamento->Close();
    Q_cancelamento->ParamByName("id_nota_fiscal")->SetAsFloat(id);
    Q_cancelamento->Open();
    edoc_comum::CancelaNotaImpressa(Q_cancelamento, vCancelar, paisModo5860(), [&] {
        // the stored cancellation date, else the database's clock
        TField* data = Q_cancelamento->FieldByName("DATA_CANCELAMENTO_NFE");
        cancelarNFeBanco(static_cast<int>(id), data->IsNull() ? DataHoraServidor() : data->AsDateTime());
    });
}

// Gathers the dialog's answers from the screen's fields into one record for the shared database
// cancellation. The fields must therefore hold the answers of the current run. vReimprime is kept
// as text, and text that is not a number counts as 0.
void TF_eDoc_Nativo::cancelarNFeBanco(int id, TDateTime data) {
    edoc_comum::TEscolhasCancelamento e;
    e.justificativa = vJustificativa;
    e.motivo = vMotivoCancelamento;
    e.reimprime = StrToIntDef(vReimprime, 0);
    e.recepcao = vRecepcaoFisica;
    e.pedidoDestino = vPedidoDestino;
    e.confirmado = vCancelar;
    e.variosDocumentosComLeitor = vVariosDocumentosComLeitor;
    edoc_comum::CancelaNFeNoBanco(id, data, e, Q_NFeSelecionada);
}

// dataHora must follow the mask in the SQL, day first and a 24-hour clock; cancelarNFe formats it
// that way.
void TF_eDoc_Nativo::setarSituacaoCupomCancelado(const std::string& dataHora, const std::string& justificativa,
                                                 const std::string& usuario, double id_cupom) {
    // No commit of its own: it belongs to the cancellation's transaction, so a refused event
    // takes the mark back with it.
    executarBloco("BEGIN UPDATE kodru_pdv.cupom SET situacao = 'C', "
                  "cancelamento_data = TO_DATE(:data, 'DD/MM/YYYY HH24:MI:ss'), cancelamento_motivo = :motivo, "
                  "cancelamento_usuario = :usuario WHERE id_cupom = :id_cupom; END;",
                  {{"data", Variant(dataHora)}, {"motivo", Variant(justificativa)}, {"usuario", Variant(usuario)},
                   {"id_cupom", Variant(id_cupom)}},
                  "Problemas ao setar o cupom cancelado!");
}

// Opens the note's cancellation data and describes the cancellation as a set of steps: the
// database writes, the request, and what to do when it is refused or accepted.
// edoc_comum::CancelaNFe runs them. The lambdas capture local variables by reference and must not
// be kept beyond this call.
void TF_eDoc_Nativo::cancelarNFe(int id) {
    Q_cancelamento->Close();
    Q_cancelamento->ParamByName("id_nota_fiscal")->SetAsInteger(id);
    Q_cancelamento->Open();
    if (!NotaCancelavel(Q_cancelamento, id)) return;
    const std::string chave = Txt(Q_cancelamento, "CHAVE_ACESSO");
    if (!FIs_NFCe) setarSituacaoNFeProcessamento(id);
    mensagemCancelamento_.clear();
    if (!vCancelar) return;
    const bool nfse = abaNFSeAtiva();
    // Taken once, so the coupon mark and the event sent to the authority carry the same moment.
    const TDateTime agora = DataHoraServidor();
    const TField* dataNota = Q_cancelamento->FieldByName("DATA_CANCELAMENTO_NFE");
    // A cancellation date already stored in the note is kept; the server's clock is used only when
    // there is none.
    const TDateTime data = dataNota->IsNull() ? agora : dataNota->AsDateTime();
    const std::string justificativa = JuntaLinhas(vJustificativa);
    const auto marcaCupom = [&] {
        setarSituacaoCupomCancelado(FormatDateTime("dd/mm/yyyy hh:nn:ss", agora), justificativa, UsuarioAtual(),
                                    Q_cancelamento->FieldByName("ID_CUPOM")->AsFloat());
    };
    // Shared by the steps: the request fills the event and the XML, the refusal reads the event
    // and the acceptance stores the XML. For an NFS-e both stay empty.
    TRetornoManager evento;
    std::string xml;
    edoc_comum::TCancelamentoNFe passos;
    passos.log = [this](const std::string& t, TColor cor) { exibirLog(t, cor); };
    // An NFC-e has no database cancellation before its event: its coupon is marked instead.
    passos.escritas = [&] {
        if (FIs_NFCe && !nfse) marcaCupom();
        else cancelarNFeBanco(id, data);
    };
    passos.pedido = [&] {
        // An NFS-e has no component: the city hall's cancellation goes through the manager service.
        if (nfse) return NFSe().cancelarNFSe(id, Txt(Q_cancelamento, "NUMERO_DOCUMENTO"), Txt(Q_cancelamento, "SERIE"));
        exibirLog("Carregando dados Cancelamento...", clBlack);
        exibirLog("Recebendo Retorno...", clBlack);
        const std::string quando = FormataDataHoraXML(agora, "");
        const std::string fuso = Txt(Q_cancelamento, "FUSO_HORARIO");
        const std::string resposta =
            FIs_NFCe ? spdNFCe->CancelarNF(chave, Txt(Q_cancelamento, "NUMERO_PROTOCOLO"), "1", fuso, 1, quando, justificativa)
                     : spdNFe->CancelarNFeEvento(chave, Txt(Q_cancelamento, "NUMERO_PROTOCOLO"), "1", fuso, 1, quando,
                                                 justificativa);
        evento = LeRetornoEvento(resposta);
        TomaXml(evento);
        TRetornoManager r;
        // The event's reply is followed by a consultation of the note, whose state decides the
        // outcome. If that consultation fails although the reply shows code 135, the result is
        // built from the event itself, so a registered cancellation is not reported as an error.
        try {
            // The cast gives both branches a common type; pointers to two different component
            // classes could not be combined in one conditional expression.
            TspdCustomNFe* c = FIs_NFCe ? static_cast<TspdCustomNFe*>(spdNFCe) : spdNFe;
            TRetornoManager lido = LeRetornoSefaz(c->ConsultarNF(chave));
            TomaXml(lido);
            if (lido.chaveAcesso.empty()) lido.chaveAcesso = chave;
            completarRetornoComponente(lido, r, id);
        } catch (const std::exception&) {
            if (!Contem(resposta, "135")) throw;
            // Narrowed to the event's own block first, because the reply has status codes at two
            // levels: the outer one can be 128 for the batch while the inner one is 135 for the
            // event.
            const std::string inf = ExtraiValorTag(resposta, "<infEvento", "</infEvento>");
            r.id_documento = id;
            r.protocoloCancelamento = ExtraiValorTag(inf, "<nProt", "</nProt");
            r.situacao = SituacaoPorCodigoRetorno(StrToIntDef(ExtraiValorTag(inf, "<cStat", "</cStat"), 0));
            r.descricaoSituacao = ExtraiValorTag(inf, "<xMotivo", "</xMotivo");
            r.dataCancelamento = FormataDataHoraRetorno(ExtraiValorTag(inf, "<dhRegEvento", "</dhRegEvento"));
            r.descricaoRetorno = r.descricaoSituacao;
        }
        // The consultation may bring no cancellation protocol or date; what the event returned
        // fills only the gaps.
        if (r.protocoloCancelamento.empty()) r.protocoloCancelamento = evento.protocoloCancelamento;
        if (r.dataCancelamento.empty()) r.dataCancelamento = evento.dataCancelamento;
        const std::string arquivo = arquivoXmlDestinatario(chave, "-caneve.xml");
        // Without the file xml stays empty, and the note is still marked as cancelled.
        if (FileExists(arquivo)) xml = CarregaUtf8(arquivo);
        return r;
    };
    passos.recusada = [&](const TRetornoManager& r) {
        exibirLog("", clRed);
        if (nfse)
            exibirLog("NFSe " + Txt(Q_cancelamento, "NUMERO_DOCUMENTO") + " não cancelada pelo Manager eDoc: " +
                          r.descricaoRetorno,
                      clRed);
        else
            exibirLog(evento.descricaoRetorno.empty() ? r.descricaoRetorno : evento.descricaoRetorno, clRed);
        if (!FIs_NFCe && !nfse) setarSituacaoNFeProcessamento(id);
    };
    passos.cancelada = [&](const TRetornoManager& r) {
        // The coupon is marked again in a database step of its own, after the event was accepted,
        // with the same moment and justification as the first time.
        if (FIs_NFCe && !nfse) edoc_comum::GravaNoBanco(BancoPrincipal(), marcaCupom);
        setarSituacaoNFeCancelada(r.protocoloCancelamento, r.dataCancelamento, xml, id);
        if (!nfse) SupplierPayCancelaFaturamento(id);
        exibirLog("", clGreen);
        exibirLog(nfse ? std::string("Cancelamento de NFSe feito com sucesso!") : r.descricaoRetorno, clGreen);
    };
    passos.utilizaNFe = edoc_comum::UtilizaNFe(Q_ParametrosVendas, Q_cancelamento->FieldByName("CODIGO_EMPRESA")->AsInteger());
    edoc_comum::CancelaNFe(passos);
}

// Does two things in order: the full database cancellation with its side effects, then the state,
// protocol, date, user and XML on the note itself. The second part commits on its own.
void TF_eDoc_Nativo::setarSituacaoNFeCancelada(const std::string& protocolo, const std::string& data,
                                               const std::string& xml, int id) {
    {
        QueryPtr c = Consulta("SELECT NVL(data_cancelamento, SYSDATE) data_cancelamento_nfe "
                              "FROM kodru_nfe.nota_fiscal WHERE id_nota_fiscal = :id_nota");
        c->ParamByName("id_nota")->SetAsInteger(id);
        c->Open();
        // The note's stored date is used, or the database clock when it has none; the server's
        // clock covers the case of no row for the id.
        cancelarNFeBanco(id, c->IsEmpty() ? DataHoraServidor() : c->FieldByName("DATA_CANCELAMENTO_NFE")->AsDateTime());
    }
    try {
        // Both NVL calls keep what is already stored: without a date from the reply the earlier
        // cancellation date stays, and without an XML the earlier XML stays.
        QueryPtr q = Consulta(
            "BEGIN KODRU.PKG_RPL.ENABLE_REPLICATION_MODE; "
            "UPDATE kodru_nfe.nota_fiscal SET situacao = 'C', numero_protocolo_cancelamento = :protocolo, "
            "data_cancelamento = NVL(TO_DATE(:data, 'dd/MM/YYYY HH24:MI:ss'), data_cancelamento), "
            "usuario_cancelamento = TRIM(USER), xml_cancelamento = NVL(:xml, xml_cancelamento) "
            "WHERE id_nota_fiscal = :id_nota; KODRU.PKG_RPL.DISABLE_REPLICATION_MODE; COMMIT; END;");
        q->ParamByName("protocolo")->SetAsString(protocolo);
        q->ParamByName("data")->SetAsString(data);
        q->ParamByName("xml")->SetAsMemo(xml);
        q->ParamByName("id_nota")->SetAsInteger(id);
        q->ExecSQL();
    } catch (const std::exception& e) {
        // If the block failed between the two replication calls, the mode would remain on for this
        // session, so it is switched off separately. A failure here is swallowed to let the
        // original error reach the caller.
        try {
            Consulta("BEGIN KODRU.PKG_RPL.DISABLE_REPLICATION_MODE; END;")->ExecSQL();
        } catch (const std::exception&) {
        }
        throw Exception("Problemas ao setar a NFe Cancelada!\r" + std::string(e.what()));
    }
}

// ---------------------------------------------------------------- voiding

void TF_eDoc_Nativo::inutilizarFacade() {
    if (abaMDFeAtiva()) {
        Aviso("Falta Desenvolver!");
        return;
    }
    if (abaCTeAtiva()) {
        MessageDlg("A partir de 24/04/2023 para ambientes de homologação e 26/06/2023 para ambientes de produção o serviço de "
                   "Inutilização de CT-e será desativado pela SEFAZ conforme Norma Técnica 2023.001",
                   mtError, {mbOK});
        return;
    }
    std::unique_ptr<TF_Inutilizacao_eDoc, TComponentFree> f(new TF_Inutilizacao_eDoc(nullptr));
    f->setarTipoInutilizacao(abaNFSeAtiva() ? 1 : 0);
    // The previous function is kept because the lambda below holds this form's pointer and would
    // be left dangling in the global once the form is gone.
    TInutilizarNFeNativo anterior = InutilizarNFeNativo;
    InutilizarNFeNativo = [this](const std::string& ano, const std::string& cnpj, const std::string& modelo,
                                 const std::string& serie, const std::string& ini, const std::string& fim,
                                 const std::string& justificativa) {
        // On an NFC-e screen the model is always 65, whatever the dialog passes.
        return InutilizarNFe(ano, cnpj, FIs_NFCe ? std::string("65") : modelo, serie, ini, fim, justificativa);
    };
    // Puts the previous function back even if the dialog throws. It is declared after f, so it
    // runs before the dialog is freed.
    struct Volta {
        TInutilizarNFeNativo& g;
        TInutilizarNFeNativo v;
        ~Volta() { g = std::move(v); }
    } volta{InutilizarNFeNativo, std::move(anterior)};
    f->ShowModal();
}

TRetornoManager TF_eDoc_Nativo::InutilizarNFe(const std::string& aAno, const std::string& aCNPJCPF,
                                              const std::string& aModelo, const std::string& aSerie,
                                              const std::string& aNFIni, const std::string& aNFFin,
                                              const std::string& aJustificativa) {
    // The NFC-e component is used only if it exists; otherwise the call goes to the NF-e one. The
    // model is passed as an argument in both cases.
    TspdCustomNFe* c = FIs_NFCe && spdNFCe ? static_cast<TspdCustomNFe*>(spdNFCe) : spdNFe;
    // The dialog stores the reply's XML lines with the voiding.
    return LeRetornoInutilizacao(c->InutilizarNF("", aAno, aCNPJCPF, aModelo, aSerie, aNFIni, aNFFin, aJustificativa));
}

void TF_eDoc_Nativo::prcInutilizarCTe(TObject*, const std::string& ano, const std::string& cnpj,
                                      const std::string& modelo, const std::string& serie, const std::string& inicial,
                                      const std::string& final_, const std::string& justificativa,
                                      TRetornoManager& retorno) {
    // The component takes the last number before the first, and the series before the model,
    // unlike this method's own parameters. All are strings, so a swapped pair would compile
    // without any warning.
    retorno = LeRetornoInutilizacao(spdCTe->InutilizarCT(ano, cnpj, justificativa, final_, inicial, serie, modelo));
    TomaXml(retorno);
}
