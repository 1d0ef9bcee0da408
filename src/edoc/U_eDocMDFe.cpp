// TF_eDoc on the MDF-e tab: the batch send through the manager service and the consultation of
// each manifest, the resolve, the cancellation, the closing at the end of the trip, the status
// step with its two modes, the state statements and the observations.

#include <memory>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_eDocMDFeEstados.h"
#include "src/edoc/U_eDocComum.h"
#include "src/edoc/U_eDocMDFeComum.h"
#include "src/edoc/U_eDoc.h"
#include "src/edoc/U_eDocTX2.h"
#include "src/edoc/U_eDocViagem.h"
#include "src/core/U_Consulta.h"

namespace {

using vs::dados::QueryPtr;

using vs::dados::Consulta;

using vs::dados::Txt;

void Aviso(const std::string& texto) { MessageDlg(texto, mtWarning, {mbOK}); }

// The second name must stay chave: transmitirLoteMDFe takes the text after the first delimiter of
// a consultation line as the access key. The batch consultation appends nlote to this list and
// consultarMDFe sends it as it stands, so a change here alters both answers.
const std::string kCamposConsulta =
    "nprotenvio,chave,cstat,motivo,situacao,envemail,email,dtCancelamento,dtAutorizacao,nmdf,serie,nprotcanc,"
    "dtencerramento,nprotenc";

// The event time: the database's clock with the issuer state's offset (never a region name).
#define DATA_HORA_EVENTO                                                                                                  \
    "REPLACE(TO_CHAR(SYSDATE, 'YYYY-MM-DD HH24:MI:SS'), ' ', 'T') || es.fuso_horario data_hora_evento "

// The outer joins keep the manifest row even when the view or the state table has no match; the
// CNPJ and the offset are then null, and since Oracle concatenates null as nothing, the event time
// comes without an offset.
const char* kSqlCancelamentoMDFe =
    "SELECT m.id_mdfe, m.justificativa_cancelamento, m.data_cancelamento, m.situacao_mdfe, m.chave_acesso, "
    "m.numero_mdfe, v.emitente_cnpj cnpj, NVL(m.data_cancelamento, SYSDATE) data_cancelamento_mdfe, " DATA_HORA_EVENTO
    "FROM kodru_fis.mdfe m, kodru_fis.v_mdfe v, kodru_mat.estado es "
    "WHERE m.id_mdfe = :ID_MDFE AND v.id_mdfe(+) = m.id_mdfe AND es.uf(+) = v.emitente_uf";

// The closing date goes as a plain year-month-day text, the recorded one if there is any and
// otherwise the database's current day, while the event time is taken from the clock in both
// cases.
const char* kSqlEncerramentoMDFe =
    "SELECT m.id_mdfe, m.data_encerramento, m.situacao_mdfe, m.chave_acesso, m.numero_mdfe, v.emitente_cnpj cnpj, "
    DATA_HORA_EVENTO ", TO_CHAR(NVL(m.data_encerramento, SYSDATE), 'YYYY-MM-DD') data_encerramento_mdfe, "
    "m.numero_protocolo, v.emitente_uf_codigo_ibge, v.emitente_municipio_codigo "
    "FROM kodru_fis.mdfe m, kodru_fis.v_mdfe v, kodru_mat.estado es "
    "WHERE m.id_mdfe = :ID_MDFE AND v.id_mdfe(+) = m.id_mdfe AND es.uf(+) = v.emitente_uf";

// A failure of one statement raised as the lead, a carriage return and the database's message.
void Bloco(const std::string& sql, const std::vector<std::pair<std::string, Variant>>& params, const std::string& lead,
           bool replicacao = false) {
    // An empty lead stays empty, so the database's message does not begin with a stray carriage
    // return.
    edoc_mdfe::ExecutaBlocoMDFe(sql, params, lead.empty() ? lead : lead + "\r", replicacao);
}

// The main connection's transaction around a request and its own updates.
struct Transacao {
    // Null when no database has that name; each method tests it, so the object then does nothing
    // and the request runs without a transaction.
    TDatabase* db = TDatabase::FindDatabase("Data_Base");
    bool minha = false;
    Transacao() {
        if (db && !db->InTransaction()) {
            db->StartTransaction();
            minha = true;
        }
    }
    void Confirma() {
        if (db && db->InTransaction()) db->Commit();
    }
    // Covers the ways out that skip Confirma, such as an exception from the request or from the
    // check of its answer. After a commit no transaction is open and nothing happens here.
    ~Transacao() {
        if (db && db->InTransaction()) db->Rollback();
    }
};

}  // namespace

// ---------------------------------------------------------------- creation, modes, status

void TF_eDoc::criarMDFe() {
    // The queries are created with the form as owner and are not deleted here. They stay closed:
    // cancelarMDFe and encerrarMDFe set ID_MDFE and open them for one manifest at a time, so this
    // method must have run before either.
    auto query = [&](const char* nome, const char* sql) {
        TQuery* q = new TQuery(this);
        q->SetName(nome);
        q->DatabaseName = "Data_Base";
        q->SQL.SetText(sql);
        return q;
    };
    Q_CancelamentoMDFe = query("Q_CancelamentoMDFe", kSqlCancelamentoMDFe);
    Q_EncerramentoMDFe = query("Q_EncerramentoMDFe", kSqlEncerramentoMDFe);
    Q_DadosCondutorMDFe = query("Q_DadosCondutorMDFe",
                                "SELECT e.id_entidade, e.cpf_cnpj, e.nome FROM kodru_rh.funcionario f, kodru_ven.entidade e "
                                "WHERE f.codigo_funcionario = :CODIGO AND e.id_entidade = f.id_entidade");
    btnInserirCondutor->OnClick = [this](TObject* s) { btnInserirCondutorClick(s); };
    btnEncerra->OnClick = [this](TObject* s) { btnEncerraClick(s); };
    btnObservacaoMDFe->OnClick = [this](TObject* s) { btnObservacaoMDFeClick(s); };
    edoc_viagem::FormatosMDFe(Q_MDFe);
}

// The positions carry meaning: formaEmissaoAtualMDFe reads index 1 as contingency and
// validarStatusMDFe sets 0 or 1, so the order of these items cannot change alone.
void TF_eDoc::carregarModosMDFe() {
    comboModo->Items()->Clear();
    comboModo->Items()->Add("Normal");
    comboModo->Items()->Add("Contingência");
    comboModo->SetItemIndex(0);
}

TFormaEmissao TF_eDoc::formaEmissaoAtualMDFe() {
    TFormaEmissao f;
    // The description is written without the accent, unlike the combo text, because
    // exibirResultadoMDFe compares it with exactly CONTINGENCIA. Any index other than 1, also no
    // selection at all, counts as normal.
    if (comboModo->ItemIndex() == 1) f = {2, "CONTINGENCIA", ""};
    else f = {1, "NORMAL", ""};
    f.MotivoContingencia = motivoContingenciaAtual();
    return f;
}

void TF_eDoc::consultarStatusMDFe() {
    // The disabled button doubles as the guard: while it is off a new call returns at once, and
    // the labels and the mode stay as the last answer left them. This matters to send, resolve,
    // cancel and close, which all call this step first.
    if (!btnAtualizaStatus->Enabled()) return;
    btnAtualizaStatus->SetEnabled(false);
    exibirLog("Consultando Status do Serviço...", clBlack);
    const std::string status = Manager().Get("/ManagerAPIWeb/mdfe/status");
    if (verificarCertificadoVencido(status)) return;
    Manager().validaException(status);
    validarStatusMDFe(status);
    limparLog();
    TimerAtualizaStatus->SetEnabled(true);
}

// Reads the status text from left to right, throwing away what lies before each marker, so
// AMBIENTE=, MODOATUAL= and NORMAL= must come in that order. A missing marker leaves the remaining
// text empty: the later labels go blank and the mode falls to contingency.
void TF_eDoc::validarStatusMDFe(const std::string& status) {
    auto depois = [](const std::string& t, const std::string& marca) {
        const size_t p = t.find(marca);
        return p == std::string::npos ? std::string() : t.substr(p + marca.size());
    };
    auto ate = [](const std::string& t, const std::string& marca) {
        const size_t p = t.find(marca);
        return p == std::string::npos ? t : t.substr(0, p);
    };
    auto limpa = [](std::string t) {
        for (char& c : t)
            if (c == '|' || c == ';') c = ' ';
        return Trim(t);
    };
    std::string t = depois(status, "AMBIENTE=");
    lblAmbiente->SetCaption(limpa(ate(t, "MODOATUAL")));
    t = depois(t, "MODOATUAL=");
    // With "Normal|NORMAL=..." the first ten characters contain NORMAL in upper case, so six are
    // kept and modo is "Normal", index 0. Otherwise twelve characters are kept, which can never
    // equal "Normal" and so select index 1 unless blanks around that word are trimmed away.
    const std::string modo = Trim(AnsiUpperCase(t.substr(0, 10)).find("NORMAL") != std::string::npos ? t.substr(0, 6)
                                                                                                      : t.substr(0, 12));
    // "Normal" as the service writes it; any other text is the contingency.
    comboModo->SetItemIndex(modo == "Normal" ? 0 : 1);
    GroupBoxMotivoContingencia->SetVisible(comboModo->ItemIndex() == 1);
    // The search is case-sensitive, so a mode value written "Normal" is not taken for this marker.
    // The four characters after it are skipped, and a text of four or fewer gives an empty label.
    t = depois(t, "NORMAL=");
    t = t.size() > 4 ? t.substr(4) : std::string();
    lblSefaz->SetCaption(limpa(ate(t, "[Estatística]")));
}

// ---------------------------------------------------------------- send

void TF_eDoc::enviarMDFe(TQuery* sel) {
    if (!sel->IsEmpty()) sel->First();
    if (edoc_comum::CargaBloqueiaMDFe(sel)) return;
    try {
        if (!verificaSelecaoMDFe("E")) return;
        if (!sel->IsEmpty()) consultarStatusMDFe();
        limparLog();
        TRetornoManager r;
        transmitirLoteMDFe(sel, r);
        exibirLog("", clBlack);
        remarcarSelecaoMDFe(sel);
    } catch (const EAbort&) {
        // An abort is a silent stop: the marks are restored and it goes on to the caller. Other
        // errors end here as a red line in the log.
        remarcarSelecaoMDFe(sel);
        throw;
    } catch (const std::exception& e) {
        remarcarSelecaoMDFe(sel);
        exibirLog(e.what(), clRed);
    }
}

// Checks the whole selection in Q_MDFeSelecionado, not a dataset handed in, and leaves its cursor
// on the first row. The checks do not stop at the first failure, so one call can show more than
// one warning before it returns false.
bool TF_eDoc::verificaSelecaoMDFe(const std::string& operacao) {
    bool ok = true;
    TQuery* sel = Q_MDFeSelecionado;
    if (sel->IsEmpty()) {
        Aviso("Atenção! Selecione um MDFe para prosseguir! ");
        ok = false;
    }
    // "E" asks for state D; any other operation letter is treated as a resolve and asks for P.
    const std::string permitido = operacao == "E" ? "D" : "P";
    bool recusado = false;
    // One row in the wrong state refuses the whole selection; nothing is filtered out.
    for (sel->First(); !sel->Eof(); sel->Next())
        if (Txt(sel, "SITUACAO_MDFE") != permitido) recusado = true;
    sel->First();
    if (recusado) {
        Aviso(operacao == "E" ? "Atenção! Somente é permitido enviar MDFe em Digitação!\rUtilize o botão resolver caso tenha MDFe em Processamento."
                              : "Atenção! Somente é permitido resolver MDFe em Processamento!\rUtilize o botão enviar caso tenha MDFe em Digitação.");
        ok = false;
    }
    if (operacao == "E" && formaEmissaoAtualMDFe().codigo == 2 && Trim(motivoContingenciaAtual()).empty()) {
        Aviso("Atenção! Informe o motivo da Contingência para prosseguir! ");
        ok = false;
    }
    return ok;
}

// Works in three passes: the text of all the selected manifests goes out in one post, each key in
// the answer is then consulted, and each consultation line is applied to its manifest. The
// argument retorno ends up with the last manifest handled without error, and stays untouched if
// there was none.
void TF_eDoc::transmitirLoteMDFe(TQuery* sel, TRetornoManager& retorno) {
    // Tested before the first write, so a refusal here leaves every manifest in its state.
    if (consultarNumeroAutomatico("MDFE") == "1")
        throw Exception("Atenção! Operação não permitida!\r    O ducumento MDF-e está com numeração\r      automática ativa no "
                        "ManagerEdoc.");
    exibirLog("Montando lote de envio MDFe...", clBlack);
    // One batch number is drawn for the whole selection and handed to the generator for each
    // manifest; likewise the format line is added once, ahead of them all.
    const double lote = TGeradorTX2MDFe::gerarNumeroLoteMDFe();
    TStringList texto;
    texto.Add("Formato=tx2");
    TGeradorTX2MDFe gerador;
    gerador.ambiente = Trim(lblAmbiente->Caption());
    std::string ultimo;
    for (sel->First(); !sel->Eof(); sel->Next()) {
        TMDFe R;
        R.id_mdfe = sel->FieldByName("ID_MDFE")->AsInteger();
        setarFormaEmissaoMDFe(R);
        // Set before the post, so that a manifest whose answer never arrives is already marked as
        // in processing, the state the resolve step asks for.
        setarSituacaoMDFeProcessamento(R.id_mdfe);
        gerador.gerarTX2MDFe(R, lote);
        for (int i = 0; i < R.MDFe.Count(); ++i) texto.Add(R.MDFe.Strings(i));
        ultimo = Txt(sel, "NUMERO_MDFE");
        exibirLog("MDFe " + ultimo + " adicionado ao lote.", clBlack);
    }
    exibirLog("Enviando Lote...aguardando retorno da SEFAZ", clBlack);
    const std::string resposta = Manager().Post("/ManagerAPIWeb/mdfe/envia", {{"arquivo", textoTX2(texto)}});
    // Logged before the answer is checked, so a refusal by the service is recorded too. The text
    // is cut at 1800 characters and labelled with the number of the last manifest only, although
    // the answer covers the batch.
    Registra_Log_Retorno("F_eDoc", "insert", Trim("Retorno MDFE - " + ultimo + " - " + resposta.substr(0, 1800)));
    Manager().validaException(resposta);

    const std::string d = Manager().delimitador.empty() ? "|" : Manager().delimitador;
    std::string consultas;
    TStringList linhas;
    linhas.SetText(resposta);
    for (int i = 0; i < linhas.Count(); ++i) {
        std::string l = linhas.Strings(i);
        // Finds where the key starts. An ordinary line loses its first field: "77|KEY|x" becomes
        // "KEY|x" and gives KEY. A line containing 999 or the word for contingency is taken to
        // begin with the key and is left whole. An ordinary line without a delimiter becomes empty
        // and is skipped below.
        if (l.find("999") == std::string::npos && AnsiUpperCase(l).find("CONTINGÊNCIA") == std::string::npos) {
            const size_t p = l.find(d);
            l = p == std::string::npos ? std::string() : l.substr(p + d.size());
        }
        const std::string chave = Trim(l.substr(0, l.find(d)));
        if (chave.empty()) continue;
        consultas += Manager().Get("/ManagerAPIWeb/mdfe/consulta?Campos=" + kCamposConsulta + ",nlote&Filtro=chave=" +
                                   TClienteManagerEdoc::Codifica(chave));
        // The answers are glued into one text that is split again by line below; without this
        // break the end of one answer would run into the start of the next and a manifest would be
        // lost.
        if (!consultas.empty() && consultas.back() != '\n') consultas += "\r\n";
        Registra_Log_Retorno("F_eDoc", "insert", Trim("Consulta MDFE - " + ultimo + " - " + consultas.substr(0, 1800)));
    }

    const TFormaEmissao forma = formaEmissaoAtualMDFe();
    TContextoRetorno ctx = ContextoRetorno();
    ctx.abaMDFe = true;
    TStringList retornos;
    retornos.SetText(consultas);
    for (int i = 0; i < retornos.Count(); ++i) {
        const std::string linha = retornos.Strings(i);
        const size_t p = linha.find(d);
        if (p == std::string::npos) continue;
        const std::string resto = linha.substr(p + d.size());
        const std::string chave = resto.substr(0, resto.find(d));
        int id = 0;
        // Ties the answer back to its manifest through the access key. The selection is read as it
        // was when the send began, and a key that is not in it leaves id at 0, so the line is
        // ignored.
        for (sel->First(); !sel->Eof(); sel->Next())
            if (Txt(sel, "CHAVE_ACESSO") == chave) id = sel->FieldByName("ID_MDFE")->AsInteger();
        if (id == 0) continue;
        // The try is inside the loop, so a manifest that fails to be updated is logged and the
        // others are still handled.
        try {
            TRetornoManager r;
            r.chaveAcesso = chave;
            tratarRetornoContingencia(id, r, forma.descricao, linha, ctx);
            r.dataEncerramento.clear();
            // With false, an answer of D is only shown: the state is not written and nothing is
            // discarded at the service. The resolve step passes true.
            atualizarSituacaoMDFe(r, false);
            exibirResultadoMDFe(r);
            retorno = r;
        } catch (const std::exception& e) {
            // The emission form is recorded once more for the failed manifest. A failure of this
            // second write is swallowed so that the log shows the first error, the one that
            // explains the case.
            try {
                TMDFe R;
                R.id_mdfe = id;
                setarFormaEmissaoMDFe(R);
            } catch (const std::exception&) {
            }
            exibirLog(e.what(), clRed);
        }
    }
    sel->First();
}

// R.id_mdfe must be filled before the call. The code and the reason go to the database under that
// id, while only the description stays in R.
void TF_eDoc::setarFormaEmissaoMDFe(TMDFe& R) {
    const TFormaEmissao f = formaEmissaoAtualMDFe();
    R.descricaoFormaEmissao = f.descricao;
    edoc_mdfe::GravarFormaEmissaoMDFe(R.id_mdfe, f.codigo, motivoContingenciaAtual());
}

// ---------------------------------------------------------------- states

void TF_eDoc::setarSituacaoMDFeProcessamento(int id) { edoc_mdfe::SetarMDFeProcessamento(id); }

void TF_eDoc::setarSituacaoMDFeAutorizado(const TRetornoManager& r) { edoc_mdfe::SetarMDFeAutorizado(r); }

void TF_eDoc::setarSituacaoMDFeEncerrado(const TRetornoManager& r) {
    // Needed because encerrarMDFe calls this with whatever state its consultation brought: a
    // closing the service does not yet report as E leaves the row as it is.
    if (r.situacao != "E") return;
    Bloco("UPDATE kodru_fis.mdfe SET situacao_mdfe = 'E', data_encerramento = TO_DATE(:data, 'dd/MM/YYYY HH24:MI:ss'), "
          "numero_protocolo_encerramento = :protocolo, usuario_encerramento = USER WHERE id_mdfe = :id_mdfe;",
          {{"data", Variant(r.dataEncerramento)}, {"protocolo", Variant(r.protocoloEncerramento)},
           {"id_mdfe", Variant(r.id_documento)}},
          "Problemas ao setar a MDFe para Encerrada");
}

// The cancellation XML: the character-data opening dropped, cut after the closing tag (the
// event layout's tag when the service gives the newer layout); empty when it cannot be had.
void TF_eDoc::buscarXMLCancelamentoMDFe(const std::string& chave, std::string& xml) {
    xml.clear();
    try {
        xml = Manager().Get("/ManagerAPIWeb/mdfe/consulta?limite=1&Campos=xmlcancdestinatario&Visao=TspdMDFe&Filtro=chave=" +
                            TClienteManagerEdoc::Codifica(chave));
        Manager().validaException(xml);
        // The nine characters are the length of the <![CDATA[ opening. An answer of nine or fewer
        // has no content and becomes empty.
        xml = xml.size() > 9 ? xml.substr(9) : std::string();
        size_t p = std::string::npos;
        // The tags are tried in this order and the first one found ends the loop with p set. If
        // neither is found p is npos, and only then does the cut at the last ]]> below apply.
        for (const std::string fecho : {"</procCancMDFe>", "</procEventoMDFe>"})
            if ((p = xml.find(fecho)) != std::string::npos) {
                xml = xml.substr(0, p + fecho.size());
                break;
            }
        if (p == std::string::npos && (p = xml.rfind("]]>")) != std::string::npos) xml = xml.substr(0, p);
    } catch (const std::exception&) {
        xml.clear();
    }
}

// Asks the service again, because the cancellation date is taken from this fresh consultation and
// not from the caller's answer. The XML is optional: when it cannot be had an empty text is stored
// and the state still becomes C.
void TF_eDoc::setarSituacaoMDFeCancelado(const std::string& chave, int id) {
    TRetornoManager r2;
    consultarMDFe(chave, r2, id);
    std::string xml;
    buscarXMLCancelamentoMDFe(chave, xml);
    Bloco("UPDATE kodru_fis.mdfe SET situacao_mdfe = 'C', usuario_cancelamento = USER, xml_cancelamento = :xml, "
          "data_cancelamento = TO_DATE(:data, 'DD/MM/YYYY HH24:MI:SS') WHERE id_mdfe = :id_mdfe;",
          {{"xml", Variant(Trim(xml))}, {"data", Variant(r2.dataCancelamento)}, {"id_mdfe", Variant(id)}},
          "Problemas ao setar a MDFe Cancelado", true);
}

void TF_eDoc::setarSituacaoMDFeDenegado(int id) { edoc_mdfe::SetarMDFeDenegado(id); }

void TF_eDoc::setarSituacaoMDFeDigitacao(int id) { edoc_mdfe::SetarMDFeDigitacao(id); }

void TF_eDoc::consultarMDFe(const std::string& chave, TRetornoManager& r, double id) {
    setarParametrosEDoc(Variant());
    const std::string resposta = Manager().Get("/ManagerAPIWeb/mdfe/consulta?limite=1&Campos=" + kCamposConsulta +
                                               "&Filtro=chave=" + TClienteManagerEdoc::Codifica(chave));
    TContextoRetorno ctx = ContextoRetorno();
    ctx.abaMDFe = true;
    TStringList linhas;
    linhas.SetText(resposta);
    // Only the first line of the answer is read, in keeping with limite=1. An empty answer is
    // passed on as an empty string, so the reader is called in either case.
    lerRetornoManager(linhas.Count() > 0 ? linhas.Strings(0) : std::string(), r, id, ctx);
}

// The XML is stored before the state, so a database error there throws and the state is not
// touched. Then one state letter leads to one update; a letter not listed, or D with descartar
// false, writes no state.
void TF_eDoc::atualizarSituacaoMDFe(TRetornoManager& r, bool descartar) {
    gravarXMLMDFe(r);
    const int id = static_cast<int>(r.id_documento);
    if (r.situacao == "E") setarSituacaoMDFeEncerrado(r);
    else if (r.situacao == "A") setarSituacaoMDFeAutorizado(r);
    else if (r.situacao == "G") setarSituacaoMDFeDenegado(id);
    else if (r.situacao == "C") setarSituacaoMDFeCancelado(r.chaveAcesso, id);
    else if (r.situacao == "P") setarSituacaoMDFeProcessamento(id);
    else if (r.situacao == "D" && descartar) {
        // The manifest returns to typing before the discard is asked for, so a discard that fails
        // does not keep the state from being written.
        setarSituacaoMDFeDigitacao(id);
        descartarMDFe(r.chaveAcesso);
    }
}

// Uses the XML that came with the answer and asks the service only when there was none. A failed
// request counts as no XML; a failed update is raised to the caller.
void TF_eDoc::gravarXMLMDFe(const TRetornoManager& r) {
    std::string xml = r.xmlDestinatario;
    if (xml.empty()) {
        try {
            xml = Manager().Get("/ManagerAPIWeb/mdfe/consulta?limite=1&Campos=xml&Visao=TspdMDFe&Filtro=chave=" +
                                TClienteManagerEdoc::Codifica(r.chaveAcesso));
        } catch (const std::exception&) {
            xml.clear();
        }
    }
    // An answer recognised as an error is replaced by two blanks. These pass the empty test below
    // and are stored, whereas an empty text leaves the column as it was.
    if (!xml.empty() && Manager().validaExceptionSemRetornarExcecao(xml)) xml = "  ";
    if (xml.empty()) return;
    try {
        QueryPtr q = Consulta("UPDATE kodru_fis.mdfe SET arquivo_mdfe = :xml WHERE id_mdfe = :id_mdfe");
        q->ParamByName("xml")->SetAsMemo(xml);
        q->ParamByName("id_mdfe")->SetValue(Variant(r.id_documento));
        q->ExecSQL();
    } catch (const std::exception& e) {
        throw Exception("Problemas ao setar o XML no MDFe!\r" + std::string(e.what()));
    }
}

void TF_eDoc::descartarMDFe(const std::string& chave) {
    try {
        // A failed request and an error text inside the answer end the same way: validaException
        // turns the second into an exception, and both leave with the same lead.
        Manager().validaException(Manager().Post("/ManagerAPIWeb/mdfe/descarta", {{"chaveNota", chave}}));
    } catch (const std::exception& e) {
        throw Exception("Problemas ao descartar MDFe do Manager e-Doc!" + std::string(e.what()));
    }
}

void TF_eDoc::exibirResultadoMDFe(const TRetornoManager& r) {
    const std::string N = r.numero_documento, T = r.descricaoRetorno, K = Trim(r.codigoRetorno);
    const std::string completo = "MDFe: " + N + " : Resultado: " + K + "  " + T;
    // This test must come before the one for P: a manifest in processing under contingency is
    // shown in green without its code, while any other P is shown in red with it.
    if (r.situacao == "C" || (r.situacao == "P" && r.descricaoFormaEmissao == "CONTINGENCIA"))
        exibirLog("MDFe: " + N + " : Resultado: " + T, clGreen);
    else if (r.situacao == "P" || r.situacao == "D" || r.situacao == "G")
        exibirLog(completo, clRed);
    else if (r.situacao == "A" || r.situacao == "E")
        exibirLog(completo, clGreen);
    else
        exibirLog(completo, clBlack);
}

void TF_eDoc::remarcarSelecaoMDFe(TQuery* sel) {
    try {
        // The ids are collected before the list is reopened, since the marks sit in the SEL field
        // of its rows and would be lost with them. A null or closed selection simply gives nothing
        // to mark.
        std::vector<Variant> ids;
        if (sel && sel->Active())
            for (sel->First(); !sel->Eof(); sel->Next()) ids.push_back(sel->FieldByName("ID_MDFE")->Value());
        TQuery* lista = datasetDocumentoAtual();
        if (!lista) lista = Q_MDFe;
        lista->Close();
        lista->Open();
        // Whatever is still uncommitted on the main connection is undone here, so work that must
        // last has to be committed before this method is called.
        if (TDatabase* db = TDatabase::FindDatabase("Data_Base"); db && db->InTransaction()) db->Rollback();
        // The current list may belong to another document kind; without this field there is
        // nothing to match, and the list stays reopened but unmarked.
        if (!lista->FindField("ID_MDFE")) return;
        // An id that no longer appears in the reopened list, for instance because its new state
        // falls outside the filter, is passed over.
        for (const Variant& id : ids)
            if (lista->Locate("ID_MDFE", id)) {
                lista->Edit();
                lista->FieldByName("SEL")->SetAsInteger(1);
                lista->Post();
            }
        lista->First();
    } catch (const std::exception& e) {
        // Logged and not raised, because this method is called from catch blocks, where a new
        // exception would take the place of the error being handled.
        exibirLog(e.what(), clBlack);
    }
}

// ---------------------------------------------------------------- resolve

void TF_eDoc::resolverMDFe(TQuery* sel) {
    limparLog();
    if (!edoc_comum::ResolveNoModoNormal(formaEmissaoAtualMDFe().codigo)) return;
    try {
        if (!verificaSelecaoMDFe("R")) return;
        if (!sel->IsEmpty()) consultarStatusMDFe();
        // resolverDocumentoMDFe logs its own errors, so one failing manifest does not stop the
        // next; only an abort leaves this loop early.
        for (sel->First(); !sel->Eof(); sel->Next()) {
            TRetornoManager r;
            resolverDocumentoMDFe(sel->FieldByName("ID_MDFE")->AsInteger(), Txt(sel, "CHAVE_ACESSO"), r);
            exibirLog("", clBlack);
        }
        remarcarSelecaoMDFe(sel);
    } catch (const EAbort&) {
        remarcarSelecaoMDFe(sel);
        throw;
    } catch (const std::exception& e) {
        remarcarSelecaoMDFe(sel);
        exibirLog(e.what(), clRed);
    }
}

// Consults first and asks the service to resolve only when the state is still open or empty. A
// state already settled, such as A or C, goes straight to the update, which brings the database in
// line with the service.
void TF_eDoc::resolverDocumentoMDFe(int id, const std::string& chave, TRetornoManager& r) {
    try {
        exibirLog("Consultando MDFe ...", clBlack);
        consultarMDFe(chave, r, id);
        const std::string s = AnsiUpperCase(r.situacao);
        if (s == "P" || s.empty() || s == "REGISTRADA" || s == "ENVIADA" || s == "REJEITADA") {
            exibirLog("Setando parâmetros ...", clBlack);
            exibirLog("Resolvendo MDFe...", clBlack);
            std::string resposta;
            try {
                resposta = Manager().Post("/ManagerAPIWeb/mdfe/resolve", {{"chaveNota", chave}});
                Registra_Log_Retorno("F_eDoc", "insert",
                                     Trim("Resolve MDFE - " + Txt(Q_MDFe, "NUMERO_MDFE") + " - " + resposta.substr(0, 1800)));
                Manager().validaException(resposta);
            } catch (const std::exception& e) {
                // A refused resolve reopens the manifest for typing and, unless the handle is
                // unknown, discards it at the service. The rethrow then reaches the outer catch,
                // so the common update at the end is skipped and the error is logged in red.
                setarSituacaoMDFeDigitacao(id);
                // A handle the service no longer knows has nothing left to discard (whatever the
                // document kind the service names in its exception class).
                if (std::string(e.what()).find("HandleNotFoundException") == std::string::npos) descartarMDFe(chave);
                throw;
            }
            TContextoRetorno ctx = ContextoRetorno();
            ctx.abaMDFe = true;
            // The lambda hands over a ready consultation of this same key and id, so the shared
            // handler can read the manifest again without knowing which document kind it has.
            tratarRetornoContingencia(id, r, "", resposta, ctx, [&](TRetornoManager& lido) { consultarMDFe(chave, lido, id); });
        } else if (r.descricaoRetorno.empty()) {
            r.descricaoRetorno = "MDFe Resolvido, faça as correções e transmita novamente";
        }
        exibirLog("Processando retorno...", clBlack);
        // True lets an answer of D put the manifest back in typing and discard it at the service,
        // so it can be corrected and sent again.
        atualizarSituacaoMDFe(r, true);
        exibirResultadoMDFe(r);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        exibirLog(e.what(), clRed);
    }
}

// ---------------------------------------------------------------- cancellation

void TF_eDoc::cancelarMDFeFacade() {
    TQuery* sel = selecionarMDFe();
    // Runs outside the try below, so the abort raised for a bad selection goes on to the caller,
    // before any button is disabled.
    if (!verificaSelecaoCancelamentoMDFe(sel)) return;
    if (MessageDlg("Deseja realmente Cancelar esta(s) MDFe(s)?", mtConfirmation, {mbYes, mbNo}) != mrYes) return;
    limparLog();
    habilitarBotoes(false, false);
    // Declared after the buttons are disabled so that its destructor enables them again on every
    // way out, exceptions included.
    struct Religa {
        TF_eDoc* f;
        ~Religa() { f->habilitarBotoes(true, false); }
    } religa{this};
    try {
        gerenciaCancelamentoMDFe(sel);
    } catch (const EAbort&) {
        remarcarSelecaoMDFe(sel);
    } catch (const std::exception& e) {
        remarcarSelecaoMDFe(sel);
        exibirLog("", clRed);
        exibirLog(e.what(), clRed);
    }
}

// Never returns false: a refused selection ends in Abort, which raises EAbort. An empty selection
// collects no numbers, so it passes the first test and gets its own message from the second.
bool TF_eDoc::verificaSelecaoCancelamentoMDFe(TQuery* sel) {
    canc_.reimprime = 0;
    std::string numeros;
    for (sel->First(); !sel->Eof(); sel->Next()) {
        const std::string s = Txt(sel, "SITUACAO_MDFE");
        // rfind with position 0 tests the first letter only. The refused numbers are joined by
        // commas, as in 12,15, for a single warning. An E row passes here, but cancelarMDFe still
        // accepts only A.
        if (s.rfind("A", 0) != 0 && s.rfind("E", 0) != 0) numeros += (numeros.empty() ? "" : ",") + Txt(sel, "NUMERO_MDFE");
    }
    sel->First();
    if (!numeros.empty()) {
        Aviso("Não é permitido o cancelamento da(s) MDFe(s) " + numeros +
              " pois somente é permitido o cancelamento de MDFe Autorizadas! ");
        Abort();
    }
    if (sel->IsEmpty()) {
        Aviso("Atenção! Selecione uma MDFe para prosseguir! ");
        Abort();
    }
    return true;
}

void TF_eDoc::gerenciaCancelamentoMDFe(TQuery* sel) {
    // Cleared first so that a reason or a confirmation from an earlier cancellation cannot count
    // for this one. The reason typed in the dialog is then used for every selected manifest.
    canc_.justificativa.clear();
    canc_.confirmado = false;
    if (!abrirDialogoCancelamento("0") || !canc_.confirmado) return;
    consultarStatusMDFe();
    // An error in one cancellation leaves the loop, so the manifests after it are not tried; the
    // facade logs it and restores the marks.
    for (sel->First(); !sel->Eof(); sel->Next()) cancelarMDFe(sel->FieldByName("ID_MDFE")->AsInteger());
    remarcarSelecaoMDFe(sel);
}

void TF_eDoc::cancelarMDFe(int id) {
    Q_CancelamentoMDFe->Close();
    Q_CancelamentoMDFe->ParamByName("ID_MDFE")->SetAsInteger(id);
    Q_CancelamentoMDFe->Open();
    // The state is read from the database at this moment, not from the selection, which may be
    // older. A manifest in another state is skipped with a warning and the loop in the caller goes
    // on.
    if (Txt(Q_CancelamentoMDFe, "SITUACAO_MDFE") != "A") {
        Aviso("Atenção! Somente é permitido cancelar uma MDFe na situação \"Autorizada\"!");
        return;
    }
    // Written before Transacao is created, so it is not part of a transaction started there.
    setarSituacaoMDFeProcessamento(id);
    mensagemCancelamento_.clear();
    exibirLog("Configurando Cancelamento...", clBlack);
    Transacao t;
    exibirLog("Carregando dados Cancelamento...", clBlack);
    exibirLog("Recebendo Retorno...", clBlack);
    const std::string resposta =
        Manager().Post("/ManagerAPIWeb/mdfe/cancela", {{"ChaveNota", Txt(Q_CancelamentoMDFe, "CHAVE_ACESSO")},
                                                       {"Justificativa", canc_.justificativa},
                                                       {"DHEvento", Txt(Q_CancelamentoMDFe, "DATA_HORA_EVENTO")}});
    Manager().validaException(resposta);
    validaRetornoCancelamentoMDFe(resposta, id);
    // Reached only when the answer was accepted and the update made. An exception on the way skips
    // it, and the destructor of t rolls the update back.
    t.Confirma();
    exibirLog("", clGreen);
    exibirLog(mensagemCancelamento_, clGreen);
}

// Takes the answer apart as protocol, status and message: "9|135|Ok" gives 9, 135 and Ok. Only 135
// is accepted; with another status the message becomes the exception text and nothing is written.
void TF_eDoc::validaRetornoCancelamentoMDFe(const std::string& resposta, int id) {
    const std::string d = Manager().delimitador.empty() ? "|" : Manager().delimitador;
    std::string r = Trim(resposta);
    // Each call removes one field from the front of r, so the order of the calls is the order of
    // the fields and what is left after two calls is the message. Without a further delimiter the
    // rest becomes empty.
    auto campo = [&]() {
        const size_t p = r.find(d);
        std::string c = r.substr(0, p);
        r = p == std::string::npos ? std::string() : r.substr(p + d.size());
        return Trim(c);
    };
    const std::string protocolo = campo();
    const std::string status = campo();
    mensagemCancelamento_ = r;
    if (status != "135") throw Exception(r);
    // The cancellation date is not written here; setarSituacaoMDFeCancelado fills it from a
    // consultation.
    QueryPtr q = Consulta("UPDATE kodru_fis.mdfe SET numero_protocolo_cancelamento = :protocolo, "
                          "justificativa_cancelamento = :justificativa, usuario_cancelamento = TRIM(USER), "
                          "situacao_mdfe = 'C' WHERE id_mdfe = :id_mdfe");
    q->ParamByName("protocolo")->SetAsString(protocolo);
    q->ParamByName("justificativa")->SetAsString(canc_.justificativa);
    q->ParamByName("id_mdfe")->SetAsInteger(id);
    q->ExecSQL();
}

// ---------------------------------------------------------------- closing

void TF_eDoc::btnEncerraClick(TObject*) { encerrarFacade(); }

void TF_eDoc::encerrarFacade() {
    if (!abaMDFeAtiva()) return;
    TQuery* sel = selecionarMDFe();
    if (!edoc_mdfe::VerificaSelecaoEncerramentoMDFe(sel)) return;
    if (MessageDlg("Deseja realmente Encerrar esta(s) MDFe(s)?", mtConfirmation, {mbYes, mbNo}) != mrYes) return;
    limparLog();
    habilitarBotoes(false, false);
    struct Religa {
        TF_eDoc* f;
        ~Religa() { f->habilitarBotoes(true, false); }
    } religa{this};
    try {
        gerenciaEncerramentoMDFe(sel);
    } catch (const EAbort&) {
        remarcarSelecaoMDFe(sel);
    } catch (const std::exception& e) {
        remarcarSelecaoMDFe(sel);
        exibirLog("", clRed);
        exibirLog(e.what(), clRed);
    }
}

void TF_eDoc::gerenciaEncerramentoMDFe(TQuery* sel) {
    consultarStatusMDFe();
    // encerrarMDFe passes its errors on, so the first failure ends the loop and the closings
    // already made stay. The facade then restores the marks in place of the call below.
    for (sel->First(); !sel->Eof(); sel->Next()) encerrarMDFe(sel->FieldByName("ID_MDFE")->AsInteger());
    remarcarSelecaoMDFe(sel);
}

void TF_eDoc::encerrarMDFe(int id) {
    Q_EncerramentoMDFe->Close();
    Q_EncerramentoMDFe->ParamByName("ID_MDFE")->SetAsInteger(id);
    Q_EncerramentoMDFe->Open();
    // Returns without an exception, so the remaining manifests of the selection are still tried.
    if (Txt(Q_EncerramentoMDFe, "SITUACAO_MDFE") != "A") {
        Aviso("Atenção! Somente é permitido encerrar uma MDFe na situação \"Autorizada\"!");
        return;
    }
    try {
        exibirLog("Configurando Encerramento...", clBlack);
        Transacao t;
        exibirLog("Carregando dados Encerramento...", clBlack);
        exibirLog("Recebendo Retorno...", clBlack);
        const std::string chave = Txt(Q_EncerramentoMDFe, "CHAVE_ACESSO");
        // The place of closing sent is the issuer's state and municipality as the view gives them,
        // and the protocol is the one stored with the manifest.
        const std::string resposta = Manager().Post(
            "/ManagerAPIWeb/mdfe/encerra",
            {{"ChaveNota", chave}, {"DHEvento", Txt(Q_EncerramentoMDFe, "DATA_HORA_EVENTO")},
             {"NumProtocolo", Txt(Q_EncerramentoMDFe, "NUMERO_PROTOCOLO")}, {"SequenciaEvento", "1"},
             {"DataEncerramento", Txt(Q_EncerramentoMDFe, "DATA_ENCERRAMENTO_MDFE")},
             {"CodUfEncerramento", Txt(Q_EncerramentoMDFe, "EMITENTE_UF_CODIGO_IBGE")},
             {"CodMunicipioEncerramento", Txt(Q_EncerramentoMDFe, "EMITENTE_MUNICIPIO_CODIGO")}});
        Manager().validaException(resposta);
        exibirLog(resposta, clRed);
        exibirLog("Processando retorno...", clBlack);
        // Ends the transaction before the consultation. The closing is recorded from what the
        // consultation says and not from this answer, so a failure from here on leaves the service
        // closed and the row unchanged until it is consulted again.
        t.Confirma();
        TRetornoManager r;
        consultarMDFe(chave, r, id);
        setarSituacaoMDFeEncerrado(r);
        exibirResultadoMDFe(r);
    } catch (const std::exception& e) {
        MessageDlg("Ocorreu um erro durante o Encerramento da MDFe.\rVerifique a mensagem destacada em vermelho no campo "
                   "\"Progresso\" !",
                   mtError, {mbOK});
        // Any error, an abort included, leaves as a plain Exception, so encerrarFacade logs it in
        // red instead of ending silently.
        throw Exception(e.what());
    }
}

// ---------------------------------------------------------------- drivers

void TF_eDoc::btnInserirCondutorClick(TObject*) {
    // The result is ignored: the call is made for its effect on the selection, ahead of the
    // insertion of the driver.
    selecionarMDFe();
    inserirCondutorMDFe();
}

void TF_eDoc::inserirCondutorMDFe() { edoc_mdfe::InserirCondutorMDFe(*this, Manager()); }

// ---------------------------------------------------------------- observations

void TF_eDoc::btnObservacaoMDFeClick(TObject*) {
    // The selection is taken at the moment of the click, as an argument of the call.
    edoc_mdfe::AbreObservacoesMDFe(this, this, selecionarMDFe(), Q_Observacoes, DS_Observacoes);
}
