/*
 * Takes service invoices through the manager's HTTP service: batch send, resolving, cancellation,
 * e-mail and XML export, and builds the grid list from which notes are chosen. Replies are plain
 * text; validaException screens them, lerRetornoNFSe turns a consult line into a TRetornoManager,
 * and setarSituacaoNFSe passes its situation letter on to the callbacks of t_, which also supplies
 * the city, the CNPJ and the manager client. The batch loops walk a query given by the caller and
 * log a failed note before going on to the next. The list functions at the end link the ticked
 * rows to those loops through the clausula_in entries of key 1.
 */
#include "src/edoc/U_eDocNFSe.h"

#include <algorithm>
#include <fstream>
#include <vector>
#include <memory>

#include "platform/data/DBTables.h"
#include "platform/net/Http.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/cxGrid.h"
#include "src/edoc/U_ControleTipoDocumento.h"
#include "src/edoc/U_eDocCliente.h"
#include "src/edoc/U_eDocRetorno.h"
#include "src/edoc/U_eDocSetaChaveNFSe.h"
#include "src/edoc/U_eDocTX2.h"
#include "src/edoc/U_eDocTX2NFSe.h"
#include "src/core/U_Consulta.h"

namespace {

using vs::dados::QueryPtr;

using vs::dados::Consulta;

using vs::dados::Txt;

// Both sides are upper-cased, so the letter case of the service's text does not matter. An empty
// parte matches any text.
bool Contem(const std::string& texto, const std::string& parte) {
    return AnsiUpperCase(texto).find(AnsiUpperCase(parte)) != std::string::npos;
}

// Skips leading blank lines and returns the first line with content, itself not trimmed; a text of
// blank lines only gives an empty string.
std::string PrimeiraLinha(const std::string& texto) {
    TStringList l;
    l.SetText(texto);
    for (int i = 0; i < l.Count(); ++i)
        if (!Trim(l[i]).empty()) return l[i];
    return std::string();
}

// Between the opening text and the next ")" after it; empty when the opening is not there.
std::string Entre(const std::string& texto, const std::string& abre, size_t desde = 0) {
    size_t p = texto.find(abre, desde);
    if (p == std::string::npos) return std::string();
    p += abre.size();
    size_t q = texto.find(')', p);
    // With no closing bracket the rest of the text is returned. For "rps(57) série(1)" and the
    // opening "rps(" the result is "57".
    return texto.substr(p, q == std::string::npos ? std::string::npos : q - p);
}

}  // namespace

// The order matters: the manager answers with the fields in this sequence and lerRetornoNFSe finds
// them by position. A field added or moved before situacao would shift the reason and the
// situation it reads.
const char* const TNFSeManagerEdoc::CamposConsulta =
    "nprotocolo,idintegracao,motivo,situacao,envemail,email,dtCancelamento,dtAutorizacao,nrps,serie,nprotcanc";

TClienteManagerEdoc& TNFSeManagerEdoc::m() {
    // The class reaches the manager client through this method, so a screen without one gets a
    // readable message instead of a null dereference.
    if (!t_.manager) throw Exception("Atenção! O Manager eDoc não está configurado para a NFS-e!");
    return *t_.manager;
}

void TNFSeManagerEdoc::gerarNFSe(TNFe& nota) { TGeradorTX2NFSe({t_.cidade, t_.impressora}).gerarNFSe(nota); }

// ---------------------------------------------------------------- consults

std::string TNFSeManagerEdoc::consultarNFSePorHandle(const std::string& handle) {
    return m().Get(std::string("/ManagerAPIWeb/nfse/consulta?Campos=") + CamposConsulta +
                   "&visao=TspdNFSe&Filtro=handle=" + TClienteManagerEdoc::Codifica(handle));
}

std::string TNFSeManagerEdoc::consultarNFSePorIntegracao(const std::string& id) {
    // The integration id is the note's ID_NOTA_FISCAL as text, which is what resolverLoteNFSe
    // passes and what lets a reply be matched to its row.
    return m().Get(std::string("/ManagerAPIWeb/nfse/consulta?Campos=") + CamposConsulta +
                   "&visao=TspdNFSe&Filtro=idintegracao=" + TClienteManagerEdoc::Codifica(id));
}

std::string TNFSeManagerEdoc::consultarNFSePorRps(const std::string& cnpj, const std::string& rps,
                                                 const std::string& serie) {
    // In a query string "+" stands for a space, so the filter reads as three conditions joined by
    // "and". The values go through Codifica because they are set inside the URL.
    return m().Get(std::string("/ManagerAPIWeb/nfse/consulta?Campos=") + CamposConsulta +
                   "&Visao=TspdNFSe&Filtro=cnpj=" + TClienteManagerEdoc::Codifica(cnpj) +
                   "+and+nrps=" + TClienteManagerEdoc::Codifica(rps) + "+and+serie=" + TClienteManagerEdoc::Codifica(serie));
}

std::string TNFSeManagerEdoc::consultarNFSeExistente(const std::string& linha) {
    // The number and series are cut out of the manager's own "already exists" line. The search for
    // the series starts at "rps(", so a "série(" earlier in the text is not taken by mistake;
    // without "rps(" it starts at the beginning and the number is empty.
    const size_t abre = linha.find("rps(");
    const std::string rps = Entre(linha, "rps(");
    const std::string serie = Entre(linha, "série(", abre == std::string::npos ? 0 : abre);
    return consultarNFSePorRps(t_.cnpj, rps, serie);
}

// Only the word "NENHUM", in any letter case, means not found. Any other text counts as found,
// even an empty one.
bool TNFSeManagerEdoc::nfseLocalizada(const std::string& resposta) { return !Contem(resposta, "NENHUM"); }

std::string TNFSeManagerEdoc::buscarHandleNFSe(double id) {
    // FormatFloat gives the id as bare digits: 123 becomes "123", where std::to_string of a double
    // would give "123.000000" and the filter would not match.
    const std::string codigo = FormatFloat("0", id);
    const std::string r = m().Get("/ManagerAPIWeb/nfse/consulta?limite=1&Campos=handle&Visao=TspdNFSe&Filtro=cnpj=" +
                                  TClienteManagerEdoc::Codifica(t_.cnpj) + "+and+idintegracao=" + codigo);
    if (!nfseLocalizada(r))
        throw Exception("NFSe não encontrada no Manager e-Doc! CNPJ " + t_.cnpj + "Código Integração: " + codigo);
    // Only the handle field was asked for, with a limit of one row, so the whole reply is the
    // handle once the line break around it is trimmed.
    return Trim(r);
}

void TNFSeManagerEdoc::descartarNFSe(double id) {
    try {
        // The discard works by handle, which is not kept locally, so it is looked up first. A note
        // the manager does not have therefore ends in the exception below, with the lookup's
        // message inside it.
        const std::string handle = buscarHandleNFSe(id);
        m().validaException(m().Post("/ManagerAPIWeb/nfse/descarta", {{"NomeCidade", "Birigui"}, {"handle", handle}}));
    } catch (const std::exception& e) {
        throw Exception("Problemas ao descartar NFse do Manager e-Doc!" + std::string(e.what()));
    }
}

// ---------------------------------------------------------------- replies and states

TRetornoManager TNFSeManagerEdoc::lerRetornoNFSe(const std::string& resposta) {
    // The NFS-e consult has no return-code field: an empty one is put in its place so that the
    // line's fields stand where the manager's line reader looks for them (the reason fourth,
    // the situation fifth, the dates, number, series and cancellation protocol after them).
    const std::string& d = m().delimitador;
    std::string linha = PrimeiraLinha(resposta);
    // An empty delimiter is ruled out because find would match it at once. A line with fewer than
    // two delimiters is left as it is.
    size_t p = d.empty() ? std::string::npos : linha.find(d);
    if (p != std::string::npos) p = linha.find(d, p + d.size());
    // With "|" as the delimiter, "55|123|ok|A" becomes "55|123||ok|A": the reason moves from third
    // to fourth place and the situation from fourth to fifth.
    if (p != std::string::npos) linha.insert(p, d);
    TContextoRetorno c;
    c.delimitador = d;
    c.abaNFSe = true;
    TRetornoManager r;
    lerRetornoManager(linha, r, 0, c);
    // The document id comes from the text read as chaveAcesso; text that is not a whole number
    // gives 0. setarSituacaoNFSe passes this id to most of its callbacks.
    if (!r.chaveAcesso.empty()) r.id_documento = StrToIntDef(Trim(r.chaveAcesso), 0);
    const std::string s = AnsiUpperCase(r.situacao);
    // Notes the manager holds but has not finished count as "D", which makes setarSituacaoNFSe
    // discard them there and put them back to typing.
    if (s == "REGISTRADA" || s == "PENDENTE") {
        r.situacao = "D";
        r.descricaoSituacao = "D";
    }
    // Gives the log something to show when no reason came. It runs after the change above, so a
    // registered note without a reason shows "D".
    if (r.descricaoRetorno.empty()) r.descricaoRetorno = r.descricaoSituacao;
    return r;
}

void TNFSeManagerEdoc::setarSituacaoNFSe(const TRetornoManager& r) {
    // A situation outside the letters tested here, an empty one included, changes nothing.
    const int id = static_cast<int>(r.id_documento);
    if (r.situacao == "A") {
        t_.autorizada(r);
    } else if (r.situacao == "G") {
        t_.denegada(id);
    } else if (r.situacao == "C") {
        t_.cancelada(r.chaveAcesso, r.protocoloCancelamento, r.dataCancelamento, id);
    } else if (r.situacao == "P") {
        t_.processamento(id);
    } else if (r.situacao == "D") {
        // The discard comes before the local change: if it throws, t_.digitacao is not reached and
        // the note keeps its present situation.
        descartarNFSe(id);
        t_.digitacao(id);
    }
}

// ---------------------------------------------------------------- send and resolve

void TNFSeManagerEdoc::enviarLoteNFSe(TQuery* sel) {
    // Works in two passes: the first joins all the notes into one text and posts it once, the
    // second reads the reply line by line. Only the second is inside a try, so an error while
    // building or posting ends the whole send.
    log("Montando lote de envio NFSe...", clBlack);
    std::string lote = TGeradorTX2NFSe::cabecalhoLoteNFSe(t_.cidade);
    for (sel->First(); !sel->Eof(); sel->Next()) {
        const int id = sel->FieldByName("ID_NOTA_FISCAL")->AsInteger();
        // Marked before the post, with the same callback used for "P", so that a note whose reply
        // is lost stays in processing, where resolverLoteNFSe can settle it.
        t_.processamento(id);
        TNFe nota;
        nota.id_nota = id;
        gerarNFSe(nota);
        lote += textoTX2(nota.NFe);
        log("NFSe " + Txt(sel, "NUMERO_DOCUMENTO") + " adicionada ao lote.", clBlack);
    }
    log("Enviando Lote...aguardando retorno...", clBlack);
    const std::string resposta = m().Post("/ManagerAPIWeb/nfse/envia", {{"arquivo", lote}});
    TStringList linhas;
    linhas.SetText(resposta);
    const std::string& d = m().delimitador;
    for (int i = 0; i < linhas.Count(); ++i) {
        std::string linha = linhas[i];
        try {
            // The manager already has this note, so its stored state is fetched and applied as if
            // it had just been sent. The test precedes the cutting of the handle because this kind
            // of line is read by its "rps(" text instead.
            if (Contem(linha, "EspdManNFSeJaExiste")) {
                linha = consultarNFSeExistente(linha);
            } else {
                const size_t p = d.empty() ? std::string::npos : linha.find(d);
                // The handle is what stands before the first delimiter: "981|..." gives "981".
                const std::string handle = p == std::string::npos ? std::string() : linha.substr(0, p);
                // A line without a handle ends the reply.
                if (handle.empty()) break;
                m().validaException(linha);
                {
                    // ShowModal holds the loop until the user closes the dialog, and the resolve
                    // request goes out only after that. The form is freed at the end of this inner
                    // block, so each reply line opens a new one.
                    std::unique_ptr<TF_eDocSetaChaveNFSe, TComponentFree> chave(new TF_eDocSetaChaveNFSe(t_.dono));
                    chave->edNFSe->SetText(Txt(sel, "NUMERO_DOCUMENTO"));
                    chave->ShowModal();
                }
                m().Post("/ManagerAPIWeb/nfse/resolve", {{"NomeCidade", "BiriguiSP"}, {"Handle", handle}});
                // The send reply lacks the CamposConsulta layout that lerRetornoNFSe reads, so the
                // line is replaced by a consult of the same note, as in the branch above.
                linha = consultarNFSePorHandle(handle);
            }
            m().validaException(linha);
            const TRetornoManager r = lerRetornoNFSe(linha);
            setarSituacaoNFSe(r);
            const TLinhaLog l = exibirResultadoDocumento(r, "NFS-e");
            log(l.texto, l.cor);
        } catch (const EAbort&) {
            // An abort ends the whole batch instead of being logged as the failure of one note.
            throw;
        } catch (const std::exception& e) {
            log(e.what(), clRed);
            // The callback is optional, and the loop goes on to the next reply line after it.
            if (t_.remarcar) t_.remarcar(sel);
        }
    }
}

void TNFSeManagerEdoc::resolverLoteNFSe(TQuery* sel) {
    // Settles notes whose outcome is unknown by asking the manager about each one; no note is sent
    // from here. Each has its own try, so one failure does not hold back the rest.
    log("Resolvendo...", clBlack);
    for (sel->First(); !sel->Eof(); sel->Next()) {
        const int id = sel->FieldByName("ID_NOTA_FISCAL")->AsInteger();
        try {
            log("NFSe " + Txt(sel, "NUMERO_DOCUMENTO"), clBlack);
            log("Consultando primeira tentativa...", clBlack);
            std::string r = consultarNFSePorIntegracao(std::to_string(id));
            // Must come before nfseLocalizada, which would take an error text without "NENHUM" for
            // a note that was found.
            m().validaException(r);
            if (!nfseLocalizada(r)) {
                log("  NFSe não localizada...", clBlack);
                log("Consultando segunda tentativa......", clBlack);
                // This search does not depend on the integration id, so it can still find a note
                // the manager knows only by CNPJ, number and series.
                r = consultarNFSePorRps(t_.cnpj, Txt(sel, "NUMERO_DOCUMENTO"), Txt(sel, "SERIE"));
                m().validaException(r);
            }
            if (nfseLocalizada(r)) {
                log("Resolvendo NFSe...", clBlack);
                const TRetornoManager lido = lerRetornoNFSe(r);
                setarSituacaoNFSe(lido);
                const TLinhaLog l = exibirResultadoDocumento(lido, "NFS-e");
                log(l.texto, l.cor);
            } else {
                // Neither search found the note, so there is nothing in the manager to discard and
                // it goes straight back to typing, ready to be sent again.
                t_.digitacao(id);
                log("  NFSe não localizada, envie-a novamente...", clBlack);
            }
        } catch (const EAbort&) {
            throw;
        } catch (const std::exception& e) {
            log(e.what(), clRed);
            if (t_.remarcar) t_.remarcar(sel);
        }
    }
}

// ---------------------------------------------------------------- cancellation

TRetornoManager TNFSeManagerEdoc::cancelarNFSe(int id, const std::string& numero, const std::string& serie) {
    log("Carregando dados Cancelamento...", clBlack);
    log("Recebendo Retorno...", clBlack);
    const std::string resposta = m().Post("/ManagerAPIWeb/nfse/cancela", {{"NomeCidade", t_.cidade},
                                                                        {"SerieRPS", serie},
                                                                        {"NumRPS", numero},
                                                                        {"IDIntegracao", std::to_string(id)},
                                                                        {"CNPJ", m().CNPJ()},
                                                                        {"Grupo", m().Grupo()}});
    // An exception reply stops here, before the consult that decides the result.
    m().validaException(resposta);
    // The note counts as cancelled only when the service reports it so; a refusal of the city
    // hall that is not an exception reply leaves it as it was.
    const std::string consulta = consultarNFSePorIntegracao(std::to_string(id));
    m().validaException(consulta);
    TRetornoManager r;
    // If the consult finds nothing, situacao stays blank. The caller has to test it for "C" and
    // store the change itself, since setarSituacaoNFSe is not called here.
    if (nfseLocalizada(consulta)) r = lerRetornoNFSe(consulta);
    // Set after the reading, which may have put in another id or 0.
    r.id_documento = id;
    // A cancelled note must carry a date: when the service sends none, the server's current day is
    // used, with midnight as the time.
    if (r.situacao == "C" && Trim(r.dataCancelamento).empty())
        r.dataCancelamento = FormatDateTime("dd/mm/yyyy", DataHoraServidor()) + " 00:00:00";
    return r;
}

// ---------------------------------------------------------------- e-mail

void TNFSeManagerEdoc::enviarEmailNFSe(int id, const std::string& nome, const std::string& numero, double entidade) {
    // Errors are logged and not thrown, so a batch goes on to the next note; only an abort passes
    // through to the caller.
    try {
        const std::string assunto = "Envio de Nota de Serviço Eletronica - " + numero;
        const std::string texto = "Segue em anexo o XML e o PDF da Nota de Servico Eletronica, numero documento: " + numero;
        log("Configurando envio de email...", clBlack);
        log("Carregando parâmetros...", clBlack);
        // Grouping by all the selected columns removes repeated rows, so an address registered
        // twice for the entity gets a single message.
        QueryPtr q = Consulta("SELECT id_entidade, email, tipo_mail FROM kodru_ven.entidade_email "
                              "WHERE id_entidade = :id_entidade AND tipo_mail = 'FA' GROUP BY id_entidade, email, tipo_mail");
        q->ParamByName("id_entidade")->SetAsFloat(entidade);
        q->Open();
        if (q->IsEmpty()) {
            log("Não existe email cadastrado para destinatário: " + nome + ", nota :" + numero, clRed);
            // Having no address is not treated as an exception: the note is skipped with a red
            // line in the log.
            return;
        }
        for (q->First(); !q->Eof(); q->Next()) {
            const std::string handle = buscarHandleNFSe(id);
            log("Enviando email...", clBlack);
            // One request is posted per address. The first one that fails ends the loop, and the
            // remaining addresses of this note are not tried.
            const std::string r = m().PostEmail("/ManagerAPIWeb/nfse/email", {{"EmailTomador", Txt(q.get(), "EMAIL")},
                                                                              {"Handle", handle},
                                                                              {"CNPJ", t_.cnpj},
                                                                              {"NomeCidade", t_.cidade},
                                                                              {"EmailCCo", ""},
                                                                              {"EmailCC", ""},
                                                                              {"Assunto", assunto},
                                                                              {"Texto", texto}});
            log("Recuperando retorno...", clBlack);
            m().validaException(r);
            // Only the service's "OK," says the message left; any other reply is its complaint.
            if (r.rfind("OK,", 0) != 0)
                throw Exception("O Manager eDoc não confirmou o envio do email da NFSe " + numero + ": " + r);
            // The "OK," mark is removed for the log: "OK,enviado" for note 15 is shown as
            // "enviado! Nota: 15" and then the recipient.
            log(SubstituiTexto(r, "OK,", "") + "! Nota: " + numero + " ! Destinatário :" + nome, clGreen);
        }
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        // gerenciaEnvioemailsNFSe turned the buttons off before its loop, so a failure turns them
        // on here, with true as the second argument where the normal end passes false.
        if (t_.habilitarBotoes) t_.habilitarBotoes(true, true);
        log(e.what(), clRed);
    }
}

bool TNFSeManagerEdoc::verificaSelecaoReenviarEmailNFSe(TQuery* sel) {
    int linhas = 0;
    std::string numeros;
    // Counting starts at the record where the cursor stands, so the query must arrive at its first
    // row, as it does when just opened.
    for (; !sel->Eof(); sel->Next()) {
        ++linhas;
        const std::string s = Txt(sel, "SITUACAO");
        // Collects the numbers of the notes that may not be mailed, as in "12,15". One of them is
        // enough to refuse the whole selection.
        if (s != "A" && s != "C") numeros += (numeros.empty() ? "" : ",") + Txt(sel, "NUMERO_DOCUMENTO");
    }
    // Rewinds the query that the count left at its end.
    sel->First();
    if (!numeros.empty()) {
        MessageDlg("Para a(s) NFSe(s) " + numeros + " selecionada(s) não é permitido envio de email! Somente é permitido "
                   "enviar e-mail de NFSes Autorizadas ou Canceladas! ",
                   mtWarning, {mbOK});
        return false;
    }
    if (linhas == 0) {
        MessageDlg("Atenção! Selecione uma NFS-e para prosseguir! ", mtWarning, {mbOK});
        return false;
    }
    return true;
}

void TNFSeManagerEdoc::gerenciaReenvioemailsNFSe(TQuery* sel) {
    // The destructor turns the buttons back on at every way out: a refused selection, a "no" to
    // the question, the normal end or an exception. Since a destructor may not let exceptions
    // escape, the callback must not throw.
    struct Religa {
        TTelaNFSe& t;
        ~Religa() {
            if (t.habilitarBotoes) t.habilitarBotoes(true, false);
        }
    } religa{t_};
    if (!verificaSelecaoReenviarEmailNFSe(sel)) return;
    if (MessageDlg("Deseja reenviar o email da NFS-e?", mtConfirmation, {mbYes, mbNo}) != mrYes) return;
    // The log is cleared only after the user confirms, so a cancelled request keeps the earlier
    // messages.
    if (t_.limparLog) t_.limparLog();
    gerenciaEnvioemailsNFSe(sel);
}

void TNFSeManagerEdoc::gerenciaEnvioemailsNFSe(TQuery* sel) {
    if (t_.habilitarBotoes) t_.habilitarBotoes(false, false);
    for (sel->First(); !sel->Eof(); sel->Next())
        enviarEmailNFSe(sel->FieldByName("ID_NOTA_FISCAL")->AsInteger(), Txt(sel, "NOME_DEST"),
                        Txt(sel, "NUMERO_DOCUMENTO"), sel->FieldByName("ID_ENTIDADE_DEST")->AsFloat());
    // Still reached after failed messages, because enviarEmailNFSe logs its errors instead of
    // throwing them.
    if (t_.habilitarBotoes) t_.habilitarBotoes(true, false);
}

// ---------------------------------------------------------------- XML export

void baixarArquivoManager(const std::string& url, const std::string& arquivo) {
    // The lower-case copy serves only to test the scheme; the request uses the address as
    // received, because paths can be case-sensitive. Text that is not an address, such as a
    // message from the service, is shown in the exception.
    const std::string u = AnsiLowerCase(Trim(url));
    if (u.rfind("http://", 0) != 0 && u.rfind("https://", 0) != 0)
        throw Exception("O Manager eDoc não devolveu o endereço do arquivo: " + url);
    vs::net::THttpRequest req;
    req.Url = Trim(url);
    const vs::net::THttpResponse r = vs::net::THttpClient().Send(req);
    if (!r.IsSuccess())
        throw Exception("HTTP/1.1 " + std::to_string(r.StatusCode) + (r.StatusText.empty() ? "" : " " + r.StatusText));
    // Opened only after a successful status, so a failed download does not truncate a file already
    // at that path.
    std::ofstream f(arquivo, std::ios::binary | std::ios::trunc);
    f << r.Body;
    // A failed open makes the write do nothing and leaves the stream in error, so this one test
    // covers both the open and the write.
    if (!f) throw Exception("Não foi possível gravar " + arquivo);
}

void TNFSeManagerEdoc::exportarXMLNFSe(int id, const std::string& pasta) {
    QueryPtr c = Consulta("SELECT t.numero_documento, t.serie, t.data_emissao FROM kodru_nfe.nota_fiscal t "
                          "WHERE t.id_nota_fiscal = :id_nota_fiscal");
    c->ParamByName("id_nota_fiscal")->SetAsInteger(id);
    c->Open();
    const std::string numero = Txt(c.get(), "NUMERO_DOCUMENTO");
    // A null issue date becomes an empty string, since formatting it would give a false day. The
    // same value is both the start and the end of the period, as the number is of its range, which
    // narrows the export to this note.
    const std::string emissao =
        c->FieldByName("DATA_EMISSAO")->IsNull() ? std::string() : FormatDateTime("dd/mm/yyyy", c->FieldByName("DATA_EMISSAO")->AsDateTime());
    // The note's own number and the company's own city, not one fixed note of one city.
    const std::string resposta = m().Post("/ManagerAPIWeb/nfse/exportaxml", {{"DtInicial", emissao},
                                                                           {"DtFinal", emissao},
                                                                           {"NInicial", numero},
                                                                           {"NFinal", numero},
                                                                           {"Tipo", "EMISSAO"},
                                                                           {"NomeCidade", t_.cidade},
                                                                           {"URL", "1"},
                                                                           {"CNPJ", t_.cnpj}});
    m().validaException(resposta);
    // A slash is added only where it is missing: "xml" and note 15 give "xml/15.xml". An empty
    // folder leaves a path relative to the working directory. The download, by t_.baixar or by the
    // default function, has to write to this exact path, because the file is read back from it.
    std::string arquivo = pasta;
    if (!arquivo.empty() && arquivo.back() != '/') arquivo += '/';
    arquivo += numero + ".xml";
    (t_.baixar ? t_.baixar : baixarArquivoManager)(PrimeiraLinha(resposta), arquivo);
    // Written again in UTF-8: the service's file may come in the ANSI code page.
    std::string conteudo;
    {
        // Read in binary so that the bytes are checked as they came; the inner block closes the
        // file before it may be opened again for writing.
        std::ifstream f(arquivo, std::ios::binary);
        conteudo.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    // Text that is already valid UTF-8, plain ASCII included, is left alone: converting it again
    // would corrupt its accented letters.
    if (!IsValidUtf8(conteudo)) {
        std::ofstream f(arquivo, std::ios::binary | std::ios::trunc);
        f << AnsiToUtf8(conteudo);
    }
}

// ---------------------------------------------------------------- the NFS-e list of both screens

namespace {

// SEL is computed, not stored: notes in "P" or "D" come ticked. The (+) outer joins keep a note in
// the list even without an outgoing note, a receivable title or a registered entity. The ids come
// from clausula_in, under the key given as the parameter.
const char* kSqlNFSe =
    "SELECT CASE WHEN n.situacao IN ('P', 'D') THEN 1 ELSE 0 END SEL, n.codigo_modelo_documento modelo_documento_fiscal, "
    "n.especie, n.serie, n.numero_documento, SUBSTR(kodru_nfe.descricao_situacao(n.situacao), 1, 100) situacao_nota, "
    "SUBSTR(kodru_nfe.descricao_forma_emissao(n.forma_emissao), 1, 100) modo, en.codigo_entidade codigo_entidade_dest, "
    "n.nome_dest, n.data_emissao, n.valor_total, n.usuario_criacao, n.id_nota_fiscal, n.chave_acesso, n.codigo_empresa, "
    "n.situacao, n.id_entidade_dest, r.sequencial_titulo_receber, ns.nota_saida "
    "FROM kodru_nfe.nota_fiscal n, kodru_mat.nota_saida ns, kodru_fin.relacionamento_titulo_receber r, kodru_ven.entidade en "
    "WHERE n.id_nota_fiscal IN (SELECT numero FROM kodru.clausula_in WHERE chave = :id_nota_fiscal) "
    "AND ns.sequencial_nota_saida(+) = n.sequencial_nota AND r.sequencial_nota_saida(+) = ns.sequencial_nota_saida "
    "AND en.id_entidade(+) = n.id_entidade_dest "
    "ORDER BY n.especie, n.serie, ns.nota_saida";

}  // namespace

// Creates the query, its source, the grid and the view, all owned by dono, so the caller must not
// delete them. The query is returned closed: its id_nota_fiscal parameter has to be set before it
// is opened.
TQuery* criarListaNFSe(TComponent* dono, TWinControl* aba, TDataSource*& ds, TcxGrid*& grade, TcxGridDBTableView*& visao) {
    TQuery* q = new TQuery(dono);
    q->SetName("Q_NFSe");
    q->DatabaseName = "Data_Base";
    // SEL has no table column behind it, so ticking a row has to stay in the cache;
    // remarcarListaNFSe posts its edits on this basis.
    q->CachedUpdates = true;
    q->SQL.SetText(kSqlNFSe);
    // The fields exist only once the query is open, so the format is set here and again after each
    // reopening. It shows thousands separators and two decimals.
    q->AfterOpen = [](TDataSet* d) {
        if (TField* f = d->FindField("VALOR_TOTAL")) f->DisplayFormat = "#,0.00";
    };
    ds = new TDataSource(dono);
    ds->SetName("DS_NFSe");
    ds->SetDataSet(q);
    grade = new TcxGrid(dono);
    grade->SetName("cxGridNFSe");
    grade->SetParent(aba);
    visao = new TcxGridDBTableView(dono);
    visao->SetName("cxGridNFSeDBTb");
    grade->Levels()->Add()->SetGridView(visao);
    visao->DataController()->SetDataSource(ds);
    // The order here is the order on screen. Selected fields without an entry, such as SITUACAO
    // and ID_ENTIDADE_DEST, have no column but can still be read from the query.
    const std::pair<const char*, const char*> colunas[] = {
        {"SEL", ""},
        {"MODELO_DOCUMENTO_FISCAL", "Mod"},
        {"ESPECIE", "Esp"},
        {"SERIE", "Série"},
        {"NUMERO_DOCUMENTO", "Documento"},
        {"SITUACAO_NOTA", "Situação"},
        {"MODO", "Modo"},
        {"CODIGO_ENTIDADE_DEST", "Destinatário"},
        {"NOME_DEST", "Razão Social"},
        {"DATA_EMISSAO", "Emissão"},
        {"VALOR_TOTAL", "Valor Total"},
        {"USUARIO_CRIACAO", "Usuário Criação"},
        {"ID_NOTA_FISCAL", "ID"},
        {"CHAVE_ACESSO", "Chave Acesso"},
    };
    for (const auto& [campo, titulo] : colunas) {
        TcxGridDBColumn* c = visao->CreateColumn();
        c->DataBinding()->SetFieldName(campo);
        c->SetCaption(titulo);
        if (std::string(campo) == "ID_NOTA_FISCAL") c->SetVisible(false);
    }
    return q;
}

void selecaoMarcadaNFSe(TQuery* lista) {
    // Cleared before the check on the list, so that a closed list leaves an empty selection and
    // not the previous one.
    LimpaClausulaIn(1);
    if (!lista->Active()) return;
    // The walk below moves the cursor, so the user's row is remembered here and restored at the
    // end if it is still valid.
    TBookmark b = lista->GetBookmark();
    for (lista->First(); !lista->Eof(); lista->Next())
        if (Txt(lista, "SEL") == "1") InsereClausulaIn(1, lista->FieldByName("ID_NOTA_FISCAL")->Value());
    if (lista->BookmarkValid(b)) lista->GotoBookmark(b);
}

void remarcarListaNFSe(TQuery* lista, TQuery* tratadas) {
    // The ids are gathered before the list is reopened. With tratadas null or closed the set stays
    // empty and every row ends up unticked.
    std::vector<double> ids;
    if (tratadas && tratadas->Active())
        for (tratadas->First(); !tratadas->Eof(); tratadas->Next()) ids.push_back(tratadas->FieldByName("ID_NOTA_FISCAL")->AsFloat());
    // Reopening reads the new situations from the database and lets the SQL compute SEL again,
    // which loses the earlier ticks.
    lista->Close();
    lista->Open();
    for (lista->First(); !lista->Eof(); lista->Next()) {
        const bool tratada = std::find(ids.begin(), ids.end(), lista->FieldByName("ID_NOTA_FISCAL")->AsFloat()) != ids.end();
        // Edits only rows whose tick differs. A treated note that is now "A" comes back with 0 and
        // is set to 1; an untreated one in "D" comes back with 1 and is set to 0.
        if (tratada != (Txt(lista, "SEL") == "1")) {
            lista->Edit();
            lista->FieldByName("SEL")->SetAsInteger(tratada ? 1 : 0);
            lista->Post();
        }
    }
    lista->First();
}
