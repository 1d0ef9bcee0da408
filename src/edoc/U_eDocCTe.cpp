// TF_eDoc: the CT-e document set through the manager service: the list and its selection, the
// send in a batch or one by one, the resolve, the consultation, the state writes, the
// cargo-insurance endorsement, the cancellation, the XML export and the e-mail resend.
#include <memory>

#include "platform/os/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_eDocComum.h"
#include "src/edoc/U_eDoc.h"
#include "src/edoc/U_eDocCTeComum.h"
#include "src/edoc/U_eDocSelecaoCancelamento.h"
#include "src/edoc/U_eDocImpressaoConferenciaCTe.h"
#include "src/edoc/U_eDocTX2.h"
#include "src/edoc/U_eDocTX2CTe.h"
#include "src/core/U_Consulta.h"

namespace {

using vs::dados::QueryPtr;

using vs::dados::Consulta;

void Aviso(const std::string& texto) { MessageDlg(texto, mtWarning, {mbOK}); }

using vs::dados::Txt;

// The match is case-sensitive, so gravarXMLCTe upper-cases the text before it looks for EXCEPTION,
// while descartarCTe and resolverCTe look for the exact spelling they expect.
bool Contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// The outer joins on entidade, empresa and estado keep the CT-e row even when the issuer, the
// company or its state is not registered; CNPJ or FUSO then comes back null. DATA_CANCELAMENTO_CTE
// falls back to the database clock when no cancellation date is stored, and its text has the
// day/month/year and time layout that ExecutarCancelamentoCTe hands to TO_DATE.
const char* kSqlCancelamentoCTe =
    "SELECT c.id_cte, c.justificativa_cancelamento, c.data_cancelamento, c.situacao, c.chave_acesso, "
    "kodru.so_numero(en.cpf_cnpj) cnpj, TO_CHAR(NVL(c.data_cancelamento, SYSDATE), 'DD/MM/YYYY HH24:MI:SS') "
    "data_cancelamento_cte, es.fuso_horario fuso "
    "FROM kodru_fis.cte c, kodru_ven.entidade en, kodru_fis.empresa e, kodru_mat.estado es "
    "WHERE c.id_cte = :id_cte AND en.id_entidade(+) = c.id_entidade_emitente "
    "AND e.codigo_empresa(+) = c.codigo_empresa AND es.uf(+) = e.uf";

// Field list for the consultation by key. It goes without a Visao parameter and uses the names
// motivo, numero and serie; the batch consultation in enviarCTe asks for Visao=TspdCTe and uses
// xmotivo and nct instead, so the two lists cannot be swapped.
const std::string kCamposConsulta =
    "Campos=nprotenvio,chave,cstat,motivo,situacao,envemail,emailtomador,dtCancelamento,dtAutorizacao,numero,serie";

}  // namespace

// ---------------------------------------------------------------- the set and its selection

void TF_eDoc::criarComponentesCTe() {
    ConferenciaCTe = new TConferenciaCTe(this);
    auto query = [&](const char* nome, const char* sql) {
        TQuery* q = new TQuery(this);
        q->SetName(nome);
        q->DatabaseName = "Data_Base";
        q->SQL.SetText(sql);
        return q;
    };
    // cancelarCTe reads the key, the CNPJ, the time zone and the cancellation date from this
    // query, so the column names in its SQL must stay in step with the names used there.
    Q_CancelamentoCTe = query("Q_CancelamentoCTe", kSqlCancelamentoCTe);
    btnAverbarSeguroManual = new TButton(this);
    btnAverbarSeguroManual->SetName("btnAverbarSeguroManual");
    btnAverbarSeguroManual->SetParent(TabSheetCTe);
    btnAverbarSeguroManual->SetCaption("Averbar Seguro");
    // The handler captures the form itself, so the button may fire only while the form is alive;
    // the form is also passed to it as owner.
    btnAverbarSeguroManual->OnClick = [this](TObject* s) { btnAverbarSeguroClick(s); };
}

void TF_eDoc::remarcarSelecaoCTe(TQuery* sel) { edoc_cte::RemarcarSelecaoCTe(*this, sel); }

// By the entry's position: the FS-DA entry's text carries " (Desabilitado)" when it is not allowed.
TFormaEmissao TF_eDoc::formaEmissaoAtualCTe() {
    // An index without a case of its own keeps the values TFormaEmissao is built with. The codes
    // matter further on: 5 makes ValidarSelecaoCTe demand a contingency reason and makes
    // GravarFormaEmissaoCTe store the date and the reason.
    TFormaEmissao f;
    switch (comboModo->ItemIndex()) {
        case 1: f = {5, "FS-DA", ""}; break;
        case 2: f = {7, "SVC-RS", ""}; break;
        case 3: f = {8, "SVC-SP", ""}; break;
        default: break;
    }
    f.MotivoContingencia = motivoContingenciaAtual();
    return f;
}

void TF_eDoc::consultarStatusCTe() {
    // The button doubles as a latch: while it is disabled the call does nothing. The send and the
    // endorsement step that follows it both call this method, and the second call costs no request
    // as long as the button has not been enabled again. This method does not enable it itself.
    if (!btnAtualizaStatus->Enabled()) return;
    btnAtualizaStatus->SetEnabled(false);
    exibirLog("Consultando Status do Serviço...", clBlack);
    const std::string status = manager_.Get("/ManagerAPIWeb/cte/status");
    // When verificarCertificadoVencido returns true the answer is not validated, the timer is not
    // started and the log is not cleared, so what the log shows stays on screen.
    if (!verificarCertificadoVencido(status)) {
        manager_.validaException(status);
        validarStatusCTe(status);
        TimerAtualizaStatus->SetEnabled(true);
        limparLog();
    }
}

// ---------------------------------------------------------------- send

bool TF_eDoc::validarSelecaoCTe(TQuery* sel, const std::string& operacao) {
    // The last argument turns on the check of the linked NF-e, which applies when the screen was
    // opened for a trip manifest, that is, when its sequence number is above zero.
    return edoc_cte::ValidarSelecaoCTe(sel, operacao, formaEmissaoAtualCTe().codigo, motivoContingenciaAtual(),
                                       v_sequencial_romaneio_viagem > 0);
}

// Records the mode in two places: the description in the object that goes to the text generator,
// and the code with the reason in the database. The error paths of enviarCTe call it again after a
// failed return.
void TF_eDoc::gravarFormaEmissaoCTe(TCTe& cte) {
    const TFormaEmissao f = formaEmissaoAtualCTe();
    cte.descricaoFormaEmissao = f.descricao;
    edoc_cte::GravarFormaEmissaoCTe(cte.id_cte, f.codigo, motivoContingenciaAtual());
}

void TF_eDoc::exibirResultadoCTe(const TRetornoManager& r) {
    TLinhaLog l = edoc_cte::ResultadoCTe(r);
    exibirLog(l.texto, l.cor);
}

// Runs the send from end to end: check the selection, ask for the service status, transmit, then
// endorse the insurance. The check sits outside the try because a refusal has already shown its
// warning and has changed nothing. An abort restores the marks in silence; any other failure also
// puts its text in the log in red.
void TF_eDoc::gerenciarEnvioCTe(TQuery* sel) {
    if (!validarSelecaoCTe(sel, "E")) return;
    try {
        if (!sel->IsEmpty()) consultarStatusCTe();
        limparLog();
        TRetornoManager r;
        enviarCTe(sel, r);
        exibirLog("", clBlack);
        averbarSeguroCTe(sel, true);
    } catch (const EAbort&) {
        remarcarSelecaoCTe(sel);
    } catch (const std::exception& e) {
        remarcarSelecaoCTe(sel);
        exibirLog(e.what(), clRed);
    }
}

// Transmits the selection in one of two ways, chosen by the version in VERSAO_CTE_MODAL: a single
// batch whose returns are read together, or one request per CT-e followed by its own consultation.
// An error while a return is processed is logged and the loop goes on; an error in building or
// posting ends the send and reaches gerenciarEnvioCTe.
void TF_eDoc::enviarCTe(TQuery* sel, TRetornoManager& retorno) {
    const auto log = [this](const std::string& t, TColor c) { exibirLog(t, c); };
    TGeradorTX2CTe gerador({log, true});
    // Marks the CT-e in processing with the screen's mode and builds its text.
    auto prepara = [&](TCTe& cte) {
        // Both writes commit on their own before the text is built. If the generator then fails,
        // the CT-e stays in situation 'P', which the resolve accepts and the send refuses.
        gravarFormaEmissaoCTe(cte);
        edoc_cte::setarSituacaoCTeProcessamento(cte.id_cte);
        gerador.gerarTX2CTe(cte);
    };
    try {
        // Checked before a CT-e is touched, so a refusal here leaves every selected document in
        // the state it had.
        if (consultarNumeroAutomatico("CTE") == "1")
            throw Exception("Atenção! Operação não permitida!\r    O ducumento CT-e está com numeração\r      automática ativa no ManagerEdoc.");
        // With the parameters query closed the version is empty, which differs from "4.00" and so
        // leads to the batch path.
        const std::string versao = Q_Parametros->Active() ? Txt(Q_Parametros, "VERSAO_CTE_MODAL") : std::string();
        // The flag marks the context as belonging to a CT-e; consultarCTe and resolverCTe set it
        // in the same way before they hand a context over.
        const TContextoRetorno ctx = [this] {
            TContextoRetorno c = ContextoRetorno();
            c.contextoCTe = true;
            return c;
        }();
        if (Trim(versao) != "4.00") {
            exibirLog("Montando lote de envio CTe...", clBlack);
            TStringList lista;
            // The generator fills the list with the batch header and returns the batch number.
            // That number is needed again after the post, as the filter that brings back the
            // returns of this batch.
            const double lote = TGeradorTX2CTe::gerarLoteEnvioCTe(lista, empresaAtual());
            lista.Add("Formato=tx2");
            int adicionados = 0;
            for (sel->First(); !sel->Eof(); sel->Next()) {
                const std::string numero = Txt(sel, "NUMERO_DOCUMENTO");
                TCTe cte;
                cte.id_cte = sel->FieldByName("ID_CTE")->AsInteger();
                // A CT-e that fails the check is skipped before prepara, so it keeps its situation
                // and can be corrected and sent again while the others go on.
                if (!edoc_cte::ValidarDadosCTe(numero, cte.id_cte, log)) continue;
                prepara(cte);
                lista.AddStrings(cte.CTe);
                ++adicionados;
                exibirLog("CTe " + numero + " adicionado ao lote.", clBlack);
            }
            // With no CT-e accepted the list holds just the batch header and the format line, so
            // nothing is posted.
            if (adicionados == 0) return;
            exibirLog("Enviando Lote...aguardando retorno da SEFAZ", clBlack);
            manager_.validaException(manager_.Post("/ManagerAPIWeb/cte/envia", {{"arquivo", textoTX2(lista)}}));
            TStringList linhas;
            // One consultation brings a line per CT-e of the batch. FormatFloat with "0" writes
            // the number, held as a double, without decimals: 1520.0 goes into the filter as
            // lote=1520.
            linhas.SetText(manager_.Get(
                "/ManagerAPIWeb/cte/consulta?Campos=nprotenvio,chave,cstat,xmotivo,situacao,envemail,emailtomador,"
                "dtCancelamento,dtAutorizacao,nct,serie,nprotcanc,xmlcteautorizado&Visao=TspdCTe&Filtro=lote=" +
                FormatFloat("0", lote)));
            selecionarCTe();
            const std::string& d = manager_.delimitador;
            for (int i = 0; i < linhas.Count(); ++i) {
                const std::string& linha = linhas[i];
                // The key is the second field because Campos asks for nprotenvio first and chave
                // next. With "|" as delimiter, "135|3519|100" gives a = 3 and b = 8, and substr(4,
                // 4) yields "3519". A line without the delimiter is skipped, and when there is no
                // second delimiter the rest of the line is taken as the key.
                size_t a = d.empty() ? std::string::npos : linha.find(d);
                if (a == std::string::npos) continue;
                size_t b = linha.find(d, a + d.size());
                const std::string chave = linha.substr(a + d.size(), b == std::string::npos ? std::string::npos : b - a - d.size());
                // The returns need not come in the order of the selection, so the row is found by
                // key; a key outside the selection is ignored.
                if (!Q_CTeSelecionado->Locate("CHAVE_ACESSO", Variant(chave))) continue;
                TCTe cte;
                cte.id_cte = Q_CTeSelecionado->FieldByName("ID_CTE")->AsInteger();
                try {
                    tratarRetornoContingencia(cte.id_cte, retorno, formaEmissaoAtualCTe().descricao, linha, ctx);
                    // With false, a return in situation 'D' leaves the document's state alone.
                    // Discarding it and putting it back in typing belongs to the resolve, which
                    // passes true.
                    atualizarSituacaoCTe(retorno, false);
                    exibirResultadoCTe(retorno);
                } catch (const EAbort&) {
                    // An abort must leave the loop, so it is rethrown before the general handler
                    // can turn it into a log line.
                    throw;
                } catch (const std::exception& e) {
                    // The mode is written once more after the failure. An error in that write is
                    // swallowed so that the log shows the message of the first failure and the
                    // loop reaches the next return.
                    try {
                        gravarFormaEmissaoCTe(cte);
                    } catch (const std::exception&) {
                    }
                    exibirLog(e.what(), clRed);
                }
            }
            return;
        }
        // One by one, in the list's order. A list row is matched to the selection by its key:
        // matching by number sent a CT-e twice when another series had the same number.
        for (Q_Cte->First(); !Q_Cte->Eof(); Q_Cte->Next()) {
            if (!sel->Locate("ID_CTE", Q_Cte->FieldByName("ID_CTE")->Value())) continue;
            const std::string numero = Txt(sel, "NUMERO_DOCUMENTO");
            TCTe cte;
            cte.id_cte = sel->FieldByName("ID_CTE")->AsInteger();
            cte.chave_acesso = Txt(sel, "CHAVE_ACESSO");
            TStringList lista;
            lista.Add("Formato=tx2");
            // The first argument is just the label of the log lines: the access key here, the
            // document number in the batch path.
            if (!edoc_cte::ValidarDadosCTe(cte.chave_acesso, cte.id_cte, log)) continue;
            prepara(cte);
            // The list is created anew for each CT-e, so each request carries the format line and
            // a single document.
            lista.AddStrings(cte.CTe);
            exibirLog("CTe " + numero + " enviado a SEFAZ.", clBlack);
            exibirLog("CTe " + numero + " aguardando retorno da SEFAZ", clBlack);
            manager_.validaException(manager_.Post("/ManagerAPIWeb/cte/envia", {{"arquivo", textoTX2(lista)}}));
            TRetornoManager r;
            // The return is read into a local object, so fields of the previous CT-e cannot leak
            // into this one.
            consultarCTe(cte.chave_acesso, r, cte.id_cte);
            // A CT-e that is not authorized yet, or was rejected, is left in 'P' as prepara set
            // it; the resolve picks it up from there.
            if (r.situacao != "A") continue;
            try {
                atualizarSituacaoCTe(r, false);
                exibirResultadoCTe(r);
                exibirLog("", clBlack);
            } catch (const EAbort&) {
                throw;
            } catch (const std::exception& e) {
                try {
                    gravarFormaEmissaoCTe(cte);
                } catch (const std::exception&) {
                }
                exibirLog(e.what(), clRed);
            }
            // The caller gets the last return that came back as 'A', not a summary of the whole
            // selection.
            retorno = r;
        }
        Q_Cte->First();
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        throw Exception(e.what());
    }
}

// Reads the current state of one CT-e into r. The filter is by key and the limit is one, so the
// first line is enough; an empty answer is passed on as an empty line rather than indexing an
// empty list.
void TF_eDoc::consultarCTe(const std::string& chave, TRetornoManager& r, double id_cte) {
    TContextoRetorno c = ContextoRetorno();
    c.contextoCTe = true;
    TStringList linhas;
    linhas.SetText(manager_.Get("/ManagerAPIWeb/cte/consulta?limite=1&" + kCamposConsulta + "&Filtro=chave=" + chave));
    lerRetornoManager(linhas.Count() ? linhas[0] : std::string(), r, id_cte, c);
}

// Brings the database in line with what the manager reported. The XML is stored first, so if that
// write fails the exception leaves the situation unchanged. A situation outside the letters tested
// here changes nothing beyond the XML.
void TF_eDoc::atualizarSituacaoCTe(TRetornoManager& r, bool descartar) {
    const int id = static_cast<int>(r.id_documento);
    gravarXMLCTe(r);
    if (r.situacao == "A") {
        edoc_cte::setarSituacaoCTeAutorizado(r);
    } else if (r.situacao == "G") {
        edoc_cte::setarSituacaoCTeDenegado(id);
    } else if (r.situacao == "C") {
        // "R" makes setarSituacaoCTeCancelado run the cancellation package as well: this
        // cancellation was discovered through a consultation, so the package call made by
        // cancelarCTe is not part of this path.
        setarSituacaoCTeCancelado(r.chaveAcesso, "R", id);
    } else if (r.situacao == "P") {
        edoc_cte::setarSituacaoCTeProcessamento(id);
    } else if (r.situacao == "D" && descartar) {
        // The manager drops its copy before the document returns to typing. If the discard fails,
        // the exception keeps the CT-e out of 'D', where it could be sent again while the manager
        // still held the old one.
        descartarCTe(r.chaveAcesso);
        edoc_cte::setarSituacaoCTeDigitacao(id);
    }
}

// Uses the XML that came with the return and asks the manager for it when there is none. A failed
// download counts as no XML and the column is left as it is; a failed UPDATE is raised, which
// stops atualizarSituacaoCTe before the state is written.
void TF_eDoc::gravarXMLCTe(const TRetornoManager& r) {
    std::string xml = r.xmlDestinatario;
    if (xml.empty()) {
        try {
            xml = manager_.Get("/ManagerAPIWeb/cte/xml?ChaveNota=" + r.chaveAcesso);
        } catch (const std::exception&) {
            xml.clear();
        }
    }
    // An answer that carries an exception text is replaced by two blanks, so the error text does
    // not reach the column. Two blanks are not an empty string, so the UPDATE below still runs.
    if (Contem(AnsiUpperCase(xml), "EXCEPTION")) xml = "  ";
    if (xml.empty()) return;
    try {
        QueryPtr q = Consulta("UPDATE kodru_fis.cte SET arquivo_cte = :xml WHERE id_cte = :id_cte");
        q->ParamByName("xml")->SetAsMemo(xml);
        q->ParamByName("id_cte")->SetAsFloat(r.id_documento);
        q->ExecSQL();
    } catch (const std::exception& e) {
        throw Exception("Problemas ao setar o XML no CTe!\r" + std::string(e.what()));
    }
}

void TF_eDoc::descartarCTe(const std::string& chave) {
    const std::string resposta = manager_.Post("/ManagerAPIWeb/cte/descarta", {{"chaveNota", chave}});
    try {
        manager_.validaException(resposta);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        // A document the manager does not know needs no discard, so this answer counts as success.
        // The cut-off word matches both the masculine and the feminine ending.
        if (Contem(resposta, "não foi encontrad")) return;
        throw Exception("Problemas ao descartar CTe do Manager e-Doc!" + std::string(e.what()));
    }
}

// ---------------------------------------------------------------- resolve

void TF_eDoc::gerenciarResolucaoCTe(TQuery* sel) {
    // Resolves the selected CT-e one at a time. resolverCTe logs its own failures and does not
    // raise them, so one bad document does not stop the rest; the handlers below serve the status
    // check, the reading of the selection and the endorsement.
    limparLog();
    if (!edoc_comum::ResolveNoModoNormal(formaEmissaoAtualCTe().codigo)) return;
    if (!validarSelecaoCTe(sel, "R")) return;
    try {
        if (!sel->IsEmpty()) consultarStatusCTe();
        for (sel->First(); !sel->Eof(); sel->Next()) {
            // Declared inside the loop so that each CT-e starts with an empty return.
            TRetornoManager r;
            resolverCTe(sel->FieldByName("ID_CTE")->AsInteger(), Txt(sel, "CHAVE_ACESSO"), r);
            exibirLog("", clBlack);
        }
        averbarSeguroCTe(sel, true);
    } catch (const EAbort&) {
        remarcarSelecaoCTe(sel);
    } catch (const std::exception& e) {
        remarcarSelecaoCTe(sel);
        exibirLog(e.what(), clRed);
    }
}

// Consults first and asks the manager to resolve just the documents that are still open, then
// applies the resulting situation. A document already authorized, denied or cancelled skips the
// resolve and goes straight to the database update.
void TF_eDoc::resolverCTe(int id, const std::string& chave, TRetornoManager& r) {
    try {
        exibirLog("Consultando CTe ...", clBlack);
        consultarCTe(chave, r, id);
        const std::string s = AnsiUpperCase(r.situacao);
        // The situation may come as a letter or as a word, and in either case of letters, hence
        // the comparison in upper case. An empty one, when the consultation returned no situation,
        // is resolved too.
        if (s == "P" || s.empty() || s == "REGISTRADA" || s == "ENVIADA" || s == "REJEITADA") {
            exibirLog("Setando parâmetros ...", clBlack);
            exibirLog("Resolvendo CTe...", clBlack);
            try {
                const std::string resposta = manager_.Post("/ManagerAPIWeb/cte/resolve", {{"chaveNota", chave}});
                if (auto p = verificarParalisacaoSefaz(resposta)) {
                    exibirLog(p->texto, p->cor);
                    // Abort raises EAbort, which the handler just below also catches, so a
                    // reported SEFAZ stoppage goes through the same steps as a failed resolve.
                    Abort();
                }
                manager_.validaException(resposta);
            } catch (const std::exception& e) {
                // When the manager says it has no such CT-e there is nothing to discard; in the
                // other cases its copy is discarded first. Either way the CT-e goes back to
                // typing, unless the discard itself fails and leaves through the outer handler.
                if (!Contem(e.what(), "EspdManCTeHandleNotFoundException")) descartarCTe(chave);
                edoc_cte::setarSituacaoCTeDigitacao(id);
                // The abort is replaced by an ordinary exception with a text, which the outer
                // handler writes in the log in red.
                if (dynamic_cast<const EAbort*>(&e)) throw Exception("Operação abortada");
                throw;
            }
            TContextoRetorno c = ContextoRetorno();
            c.contextoCTe = true;
            // There is no line from a batch here, so an empty one is passed together with a
            // function that consults the key again into the object it receives.
            tratarRetornoContingencia(id, r, formaEmissaoAtualCTe().descricao, std::string(), c,
                                      [&](TRetornoManager& lido) { consultarCTe(chave, lido, id); });
        } else if (Trim(r.descricaoRetorno).empty()) {
            r.descricaoRetorno = "CTe Resolvido, faça as correções e transmita novamente";
        }
        exibirLog("Processando retorno...", clBlack);
        // With true, a return in 'D' is discarded at the manager and the CT-e reopened for typing,
        // so it can be corrected and sent again.
        atualizarSituacaoCTe(r, true);
        exibirResultadoCTe(r);
    } catch (const std::exception& e) {
        exibirLog(e.what(), clRed);
    }
}

// ---------------------------------------------------------------- endorsement and undoing the invoicing

void TF_eDoc::averbarSeguroCTe(TQuery* sel, bool status) {
    // Left empty when the caller does not want the status consulted; otherwise it carries
    // consultarStatusCTe to the shared routine.
    std::function<void()> passo;
    if (status) passo = [this] { consultarStatusCTe(); };
    edoc_cte::AverbarSeguroCTe(*this, sel, passo);
}

void TF_eDoc::btnAverbarSeguroClick(TObject*) { edoc_cte::BotaoAverbarSeguro(*this); }

// ---------------------------------------------------------------- cancellation

bool TF_eDoc::validarSelecaoCancelamentoCTe(TQuery* sel) {
    std::string numeros;
    int linhas = 0, scan = 0;
    for (sel->First(); !sel->Eof(); sel->Next()) {
        ++linhas;
        if (Txt(sel, "SITUACAO") != "A") numeros += (numeros.empty() ? "" : ",") + Txt(sel, "NUMERO_DOCUMENTO");
        if (Txt(sel, "FORMA_EMISSAO") == "3") ++scan;
    }
    sel->First();
    if (!numeros.empty()) {
        Aviso("Não é permitido o cancelamento da(s) CTe(s) " + numeros +
              " pois somente é permitido o cancelamento de CTe Autorizadas! ");
        return false;
    }
    if (linhas == 0) {
        Aviso("Atenção! Selecione uma CTe para prosseguir! ");
        return false;
    }
    if (scan > 0 && formaEmissaoAtual().codigo != 3) {
        Aviso("Atenção! Para prosseguir altere o modo de emissão para SCAN, pois existe CTe selecionada transmitida em Contigência SCAN ");
        return false;
    }
    return true;
}

void TF_eDoc::cancelarCTeFacade() {
    TQuery* sel = selecionarCTe();
    if (!validarSelecaoCancelamentoCTe(sel)) return;
    if (MessageDlg("Deseja realmente Cancelar esta(s) CTe(s)?", mtConfirmation, {mbYes, mbNo}) != mrYes) return;
    // DialogoCancelamentoEdoc yields a callable that may be unset. Testing it before the buttons
    // are disabled lets this exit leave the screen as it was.
    if (!DialogoCancelamentoEdoc()) {
        Aviso("O diálogo de cancelamento do e-Doc não está disponível nesta instalação.");
        return;
    }
    limparLog();
    habilitarBotoes(false, false);
    // The destructor enables the buttons on the way out of the method, by return or by exception,
    // so a new exit added below needs no call of its own.
    struct Religa {
        TF_eDoc* f;
        ~Religa() { f->habilitarBotoes(true, false); }
    } religa{this};
    try {
        cancelarCTesSelecionados(sel);
        // the states as the cancellation left them: a cancelled CT-e has its endorsement cancelled
        sel->Close();
        sel->Open();
        averbarSeguroCTe(sel, true);
    } catch (const EAbort&) {
        remarcarSelecaoCTe(sel);
    } catch (const std::exception& e) {
        remarcarSelecaoCTe(sel);
        exibirLog("", clRed);
        exibirLog(e.what(), clRed);
    }
}

void TF_eDoc::cancelarCTesSelecionados(TQuery* sel) {
    // Clears what an earlier cancellation left, so that closing the dialog without confirming
    // cannot reuse an old confirmation or justification. The dialog gets the form, and its outcome
    // is read from canc_.
    canc_.justificativa.clear();
    canc_.confirmado = false;
    DialogoCancelamentoEdoc()(*this, "0");
    if (!canc_.confirmado) return;
    consultarStatusCTe();
    // An exception from one CT-e ends the loop: those already cancelled stay so, and the ones
    // after it are not attempted.
    for (sel->First(); !sel->Eof(); sel->Next()) cancelarCTe(sel->FieldByName("ID_CTE")->AsInteger());
    remarcarSelecaoCTe(sel);
}

bool TF_eDoc::existeTituloRecebidoCTe(int id_cte) { return edoc_cte::ExisteTituloRecebidoCTe(id_cte); }

double TF_eDoc::documentoEmitidoForaSistema(int id_cte) { return edoc_cte::DocumentoEmitidoForaSistema(id_cte); }

// The justification is handed over by reference. If it is blank, the callee fills it in, and the
// request to the manager and the UPDATE after it then use that same text.
void TF_eDoc::executarCancelamentoCTe(int id_cte, const std::string& data) {
    edoc_cte::ExecutarCancelamentoCTe(id_cte, data, canc_.justificativa);
}

// Splits the answer into protocol, status code and message, and records the protocol if the code
// is accepted. With "|" as delimiter, "123|135|Evento registrado" gives protocol "123", cStat
// "135" and the remaining text as the message. The UPDATE has no COMMIT, since it runs inside the
// transaction cancelarCTe opens through GravaNoBanco.
void TF_eDoc::validaRetornoCancelamentoCTe(const std::string& resposta, std::string& cStat, int id_cte) {
    const std::string& d = manager_.delimitador;
    std::string resto = Trim(resposta);
    // Takes the next field off the front of resto. Without a delimiter the whole remainder is the
    // field and resto becomes empty, so later calls return empty strings.
    auto proximo = [&]() {
        size_t p = d.empty() ? std::string::npos : resto.find(d);
        std::string campo = p == std::string::npos ? resto : resto.substr(0, p);
        resto = p == std::string::npos ? std::string() : resto.substr(p + d.size());
        return campo;
    };
    const std::string protocolo = proximo();
    cStat = Trim(proximo());
    // Kept before the code is tested, so the message is available for a refused cancellation too.
    mensagemCancelamento_ = resto;
    if (cStat != "101" && cStat != "135") throw Exception(resto);
    QueryPtr q = Consulta(
        "UPDATE kodru_fis.cte SET numero_protocolo_cancelamento = :protocolo, justificativa_cancelamento = :justificativa, "
        "usuario_cancelamento = TRIM(USER), situacao = 'C' WHERE id_cte = :id_cte");
    q->ParamByName("protocolo")->SetAsString(protocolo);
    q->ParamByName("justificativa")->SetAsString(canc_.justificativa);
    q->ParamByName("id_cte")->SetAsInteger(id_cte);
    q->ExecSQL();
    exibirLog("", clGreen);
    exibirLog(resto, clGreen);
}

// Cancels one CT-e in three steps: a trial of the database cancellation, the request to the
// manager, and the definitive writes. The trial finds a refusal by the database before the service
// has cancelled anything, because a cancellation made there is not undone by a local rollback.
void TF_eDoc::cancelarCTe(int id) {
    if (!edoc_cte::PreparaCancelamentoCTe(*this, id)) return;
    mensagemCancelamento_.clear();
    TDatabase* db = TDatabase::FindDatabase("Data_Base");
    // Read once, so the trial and the definitive run use the same date even when it came from the
    // clock.
    const std::string data = Txt(Q_CancelamentoCTe, "DATA_CANCELAMENTO_CTE");
    // A CT-e issued outside the system is cancelled in the database only; any other has its
    // writes tried now and kept once the service has cancelled it.
    double foraSistema = 0;
    // A transaction already open is not started again.
    if (db && !db->InTransaction()) db->StartTransaction();
    try {
        executarCancelamentoCTe(id, data);
        foraSistema = documentoEmitidoForaSistema(id);
    } catch (const std::exception& e) {
        if (db && db->InTransaction()) db->Rollback();
        throw Exception(e.what());
    }
    // For a CT-e issued outside the system the trial is the real cancellation, so it is committed
    // and the method ends below without a request. For the others the rollback removes the trial's
    // writes.
    if (db && db->InTransaction()) {
        if (foraSistema != 0) db->Commit();
        else db->Rollback();
    }
    if (foraSistema != 0) return;
    const std::string chave = Txt(Q_CancelamentoCTe, "CHAVE_ACESSO");
    try {
        exibirLog("Carregando dados Cancelamento...", clBlack);
        exibirLog("Recebendo Retorno...", clBlack);
        const std::string resposta = manager_.Post(
            "/ManagerAPIWeb/cte/cancela", {{"ChaveNota", chave}, {"Justificativa", canc_.justificativa},
                                           {"fuso", Txt(Q_CancelamentoCTe, "FUSO")}, {"CNPJ", Txt(Q_CancelamentoCTe, "CNPJ")},
                                           {"Grupo", Q_Parametros->Active() ? Txt(Q_Parametros, "EDOC_GRUPO") : std::string()}});
        manager_.validaException(resposta);
        // The trial was rolled back, so the package call is repeated here, together with the
        // protocol, in one unit: if the answer carries a refused status code,
        // validaRetornoCancelamentoCTe raises inside it.
        edoc_comum::GravaNoBanco(db, [&] {
            executarCancelamentoCTe(id, data);
            std::string cStat;
            validaRetornoCancelamentoCTe(resposta, cStat, id);
        });
    } catch (const std::exception& e) {
        // The text is copied before the rollback and the dialog, then raised again so that
        // cancelarCTeFacade can log it and the loop over the selection stops.
        const std::string m = e.what();
        if (db && db->InTransaction()) db->Rollback();
        MessageDlg("Ocorreu um erro durante o cancelamento da CTe.\rVerifique a mensagem destacada em vermelho no campo "
                   "\"Progresso\" !",
                   mtError, {mbOK});
        throw Exception(m);
    }
    // Runs after the definitive writes because its block has a COMMIT of its own. "N" leaves out
    // the package call, which executarCancelamentoCTe has already made.
    setarSituacaoCTeCancelado(chave, "N", id);
}

// Drops the first nine characters of the answer and whatever follows the closing tag:
// "123456789<procEventoCTe>x</procEventoCTe>tail" becomes "<procEventoCTe>x</procEventoCTe>". An
// answer of nine characters or fewer gives an empty text, and one without the closing tag keeps
// its whole remainder.
void TF_eDoc::extrairProcEventoCTe(const std::string& resposta, std::string& xml) {
    xml = resposta.size() > 9 ? resposta.substr(9) : std::string();
    const std::string fim = "</procEventoCTe>";
    const size_t p = xml.find(fim);
    if (p != std::string::npos) xml = xml.substr(0, p + fim.size());
}

// The cancellation XML is optional for the caller: a failure here yields an empty text, and
// setarSituacaoCTeCancelado goes on to record the state and the date.
void TF_eDoc::consultarXMLCancelamentoCTe(const std::string& chave, std::string& xml) {
    try {
        const std::string r = manager_.Get(
            "/ManagerAPIWeb/cte/consulta?limite=1&Campos=xmlctecancelamento&Visao=TspdCTe&Filtro=chave=" + chave);
        manager_.validaException(r);
        extrairProcEventoCTe(r, xml);
    } catch (const std::exception&) {
        xml.clear();
    }
}

void TF_eDoc::setarSituacaoCTeCancelado(const std::string& chave, const std::string& tipo, int id) {
    try {
        TRetornoManager r;
        consultarCTe(chave, r, id);
        std::string xml;
        consultarXMLCancelamentoCTe(chave, xml);
        // The replication mode is switched on and off within one block, around the UPDATE, and the
        // block commits by itself. The date comes from the consultation just made and must be in
        // day/month/year order with the time.
        QueryPtr q = Consulta(
            "BEGIN KODRU.PKG_RPL.ENABLE_REPLICATION_MODE; "
            "UPDATE kodru_fis.cte SET situacao = 'C', xml_cancelamento = :xml, "
            "data_cancelamento = TO_DATE(:data, 'dd/MM/YYYY HH24:MI:ss') WHERE id_cte = :id_cte; "
            "KODRU.PKG_RPL.DISABLE_REPLICATION_MODE; COMMIT; END;");
        q->ParamByName("xml")->SetAsMemo(xml);
        q->ParamByName("data")->SetAsString(r.dataCancelamento);
        q->ParamByName("id_cte")->SetAsInteger(id);
        q->ExecSQL();
        if (tipo == "R") {
            QueryPtr p = Consulta("BEGIN kodru_fis.pkg_cte.cancelar_cte(:id_cte, SYSDATE, 'C'); COMMIT; END;");
            p->ParamByName("id_cte")->SetAsInteger(id);
            p->ExecSQL();
        }
    } catch (const std::exception& e) {
        try {
            // An error inside the block leaves it before its own DISABLE call, so the mode is
            // switched off here. A failure of this second call is ignored in favour of the
            // original message.
            Consulta("BEGIN KODRU.PKG_RPL.DISABLE_REPLICATION_MODE; END;")->ExecSQL();
        } catch (const std::exception&) {
        }
        throw Exception("Problemas ao setar a CTe Cancelado\r" + std::string(e.what()));
    }
}

// ---------------------------------------------------------------- XML export and e-mail resend


bool TF_eDoc::verificaSelecaoExportaXMLCTe(TQuery* sel) {
    return edoc_comum::VerificaSelecaoExportaXml(sel, edoc_comum::TDocumentoExportado::CTe);
}

bool TF_eDoc::verificaSelecaoReenviarEmailCTe(TQuery* sel) {
    return edoc_cte::SomenteAutorizadasOuCanceladas(sel, edoc_cte::kEmailLead, edoc_cte::kEmailFim);
}

void TF_eDoc::exportarXmlCTeFacade() {
    TQuery* sel = selecionarCTe();
    // ExportaXml supplies the folder, and the callback walks the selection and writes one file per
    // CT-e into it. An error raised by exportarXMLCTe ends the walk; files already written remain.
    edoc_comum::ExportaXml(*this, sel, edoc_comum::TDocumentoExportado::CTe, [&](const std::string& pasta) {
        for (sel->First(); !sel->Eof(); sel->Next()) exportarXMLCTe(Txt(sel, "CHAVE_ACESSO"), pasta);
    });
}

void TF_eDoc::exportarXMLCTe(const std::string& chave, const std::string& pasta) {
    try {
        exibirLog("Recuperando XML", clBlack);
        // The group and the CNPJ in the request come from the parameters query, so it is opened
        // first when it is closed.
        if (!Q_Parametros->Active()) setarParametrosEDoc(Variant());
        const std::string xml = manager_.Get("/ManagerAPIWeb/cte/xml?Grupo=" + TClienteManagerEdoc::Codifica(Txt(Q_Parametros, "EDOC_GRUPO")) +
                                             "&CNPJ=" + TClienteManagerEdoc::Codifica(Txt(Q_Parametros, "CNPJ")) +
                                             "&chavenota=" + TClienteManagerEdoc::Codifica(chave));
        // Comes before the file is written, so an answer it rejects is not saved under the name of
        // the CT-e.
        manager_.validaException(xml);
        TStringList linhas;
        linhas.SetText(xml);
        linhas.SaveToFile(IncludeTrailingPathDelimiter(pasta) + chave + ".xml", TEncoding::UTF8);
    } catch (const std::exception& e) {
        const std::string m = "Problemas ao exportar XML!\r" + std::string(e.what());
        MessageDlg(m, mtError, {mbOK});
        // The buttons are enabled here because the exception goes on to the caller after the user
        // has seen the message.
        habilitarBotoes(true, true);
        throw Exception(m);
    }
}

// The result tells whether the selection was acceptable, not whether something was sent: declining
// the confirmation also returns true.
bool TF_eDoc::reenviarEmailCTeFacade() {
    TQuery* sel = selecionarCTe();
    if (!verificaSelecaoReenviarEmailCTe(sel)) return false;
    if (MessageDlg("Deseja reenviar o email da CTe?", mtConfirmation, {mbYes, mbNo}) != mrYes) return true;
    limparLog();
    habilitarBotoes(false, false);
    struct Religa {
        TF_eDoc* f;
        ~Religa() { f->habilitarBotoes(true, false); }
    } religa{this};
    gerenciaReenvioEmailsCte(sel);
    return true;
}

void TF_eDoc::gerenciaReenvioEmailsCte(TQuery* sel) {
    // tomador_papel says which party pays for the transport: 0 sender, 1 dispatcher, 2 receiver, 3
    // recipient, 4 a payer registered apart. Role 3, for example, takes destinatario_id_entidade
    // and destinatario_razao_social. Any other role gives entity 0 and a null name.
    QueryPtr parte = Consulta(
        "SELECT CASE v.tomador_papel WHEN 0 THEN v.remetente_id_entidade WHEN 1 THEN v.expedidor_id_entidade "
        "WHEN 2 THEN v.recebedor_id_entidade WHEN 3 THEN v.destinatario_id_entidade WHEN 4 THEN v.tomador_id_entidade "
        "ELSE 0 END id_entidade, "
        "CASE v.tomador_papel WHEN 0 THEN v.remetente_razao_social WHEN 1 THEN v.expedidor_razao_social "
        "WHEN 2 THEN v.recebedor_razao_social WHEN 3 THEN v.destinatario_razao_social WHEN 4 THEN v.tomador_razao_social "
        "END nome FROM kodru_fis.v_cte v WHERE v.id_cte = :id_cte");
    for (sel->First(); !sel->Eof(); sel->Next()) {
        // One query object serves the whole loop, so it must be closed before the parameter
        // changes and opened again to fetch the next CT-e.
        parte->Close();
        parte->ParamByName("id_cte")->SetValue(sel->FieldByName("ID_CTE")->Value());
        parte->Open();
        // A CT-e missing from the view is still handed on, with an empty name and entity 0.
        enviarEmailCTe(Txt(sel, "CHAVE_ACESSO"), parte->IsEmpty() ? std::string() : Txt(parte.get(), "NOME"),
                       Txt(sel, "NUMERO_DOCUMENTO"), parte->IsEmpty() ? 0 : parte->FieldByName("ID_ENTIDADE")->AsFloat());
    }
    sel->First();
}

void TF_eDoc::enviarEmailCTe(const std::string& chave, const std::string& nome, const std::string& numero, double entidade) {
    // The sending itself is common to the documents; this supplies the CT-e route and the wording.
    // The pieces are positional, so their order must follow the structure enviarEmailDocumento
    // receives.
    enviarEmailDocumento({"/ManagerAPIWeb/cte/email", "Envio de Conhecimento Transporte Eletrônico CT-e: ",
                          "Segue em anexo o XML e o PDF do Conhecimento Transporte Eletrônico",
                          "Não existe email cadastrado para destinatário: ", ", cte :", "do email do CTe ", "! CTe: "},
                         chave, nome, numero, entidade);
}
