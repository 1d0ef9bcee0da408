/*
 * Groups the checks, status writes, queries and print flows that the screens for NF-e, CT-e, MDF-e
 * and NFS-e share. Nothing is remembered between calls: state lives in the datasets, callbacks and
 * reports handed in, and in the numbered lists of kodru.clausula_in, where list 1 feeds the
 * selection queries and lists 5 and 25 collect what goes to the conference copies. A selection
 * check walks the dataset, goes back to its first row and refuses with a message plus false or
 * Abort, so it runs before the action it protects. The viewing functions split a selection in two:
 * documents that can be rendered are merged into one PDF, and for NF-e, NFS-e and CT-e the rest is
 * listed for a conference report printed afterwards.
 */
#include "src/edoc/U_eDocComum.h"

#include <fstream>
#include <memory>
#include <vector>

#include "platform/net/Http.h"
#include "platform/os/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/core/U_Consulta.h"
#include "src/core/U_KODRU_Fiscal.h"
#include "src/core/U_KODRU_Sistema.h"
#include "src/edoc/U_eDocCTeComum.h"
#include "src/edoc/U_eDocCliente.h"
#include "src/edoc/U_eDocImpressaoConferencia.h"
#include "src/edoc/U_eDocImpressaoConferenciaCTe.h"
#include "src/edoc/U_eDocImpressaoConferenciaNFSe.h"
#include "src/edoc/U_eDocObservacao.h"
#include "src/edoc/U_eDocRomaneio.h"

namespace edoc_comum {

using vs::dados::Consulta;
using vs::dados::QueryPtr;
using vs::dados::Txt;

namespace {
void Aviso(const std::string& texto) { MessageDlg(texto, mtWarning, {mbOK}); }
}  // namespace

// Runs one PL/SQL block with its parameters bound by name. The status blocks below carry their own
// COMMIT, which ends the whole open transaction of the session, so they do not belong among writes
// that EnsaiaNoBanco has to roll back.
void ExecutaBloco(const std::string& sql, const std::vector<std::pair<std::string, Variant>>& params,
                  const std::string& lead) {
    try {
        QueryPtr q = Consulta(sql);
        for (const auto& [n, v] : params) q->ParamByName(n)->SetValue(v);
        q->ExecSQL();
    } catch (const EAbort&) {
        // EAbort is the silent exception; wrapped in the text below it would turn a quiet stop
        // into an error message.
        throw;
    } catch (const std::exception& e) {
        // The database text goes under the lead on a line of its own, so the user reads first
        // which step failed and then why.
        throw Exception(lead + "\r" + e.what());
    }
}

void SetarSituacaoNFeProcessamento(int id) {
    // Stores the database user together with status P, which records who started the transmission.
    ExecutaBloco("BEGIN UPDATE kodru_nfe.nota_fiscal SET situacao = 'P', usuario_transmissao = TRIM(USER) "
                 "WHERE id_nota_fiscal = :id_nota; COMMIT; END;",
                 {{"id_nota", Variant(id)}}, "Problemas ao setar a NFe em processamento");
}

void SetarSituacaoNFeAutorizada(const TRetornoManager& r) {
    // Other answers of the manager leave the row as it is, so the caller may pass its result
    // without testing it first.
    if (r.situacao != "A") return;
    // The authorisation date arrives as text and must be day first with a 24-hour clock, such as
    // 05/03/2024 14:07:09. Text that TO_DATE cannot read fails the block, and the status stays
    // unchanged along with the date and protocol.
    ExecutaBloco("BEGIN UPDATE kodru_nfe.nota_fiscal SET situacao = 'A', "
                 "data_autorizacao = TO_DATE(:data_autorizacao, 'dd/MM/YYYY HH24:MI:ss'), numero_protocolo = :protocolo "
                 "WHERE id_nota_fiscal = :id_nota; COMMIT; END;",
                 {{"id_nota", Variant(r.id_documento)}, {"data_autorizacao", Variant(r.dataAutorizacao)},
                  {"protocolo", Variant(r.protocolo)}},
                 "Problemas ao setar a NFe para Autorizada");
}

void SetarSituacaoNFeDigitacao(int id) {
    ExecutaBloco("BEGIN UPDATE kodru_nfe.nota_fiscal SET situacao = 'D' WHERE id_nota_fiscal = :id_nota; COMMIT; END;",
                 {{"id_nota", Variant(id)}}, "Problemas ao setar a NFe em digitação");
}

void SetarSituacaoNFeDenegada(int id) {
    // Denial goes through the package procedure instead of a plain UPDATE as in the neighbouring
    // functions; the COMMIT still belongs to this block.
    ExecutaBloco("BEGIN kodru_nfe.pkg_nota_fiscal.denegar_nfe_facade(:id_nota); COMMIT; END;", {{"id_nota", Variant(id)}},
                 "Problemas ao setar a situação da NFe para Denegada!");
}

// Allows the export when the selection has rows and each of them is A or C. One bad row refuses
// the whole selection, and the message lists the numbers of the refused ones.
bool VerificaSelecaoExportaXml(TQuery* sel, TDocumentoExportado tipo) {
    // Column names sit beside the messages because the MDF-e selection calls its fields
    // SITUACAO_MDFE and NUMERO_MDFE, so a single loop serves the three kinds of document.
    struct Textos {
        const char *situacao, *numero, *lead, *fim, *vazia;
    };
    static const Textos nfe{"SITUACAO", "NUMERO_DOCUMENTO", "A(s) nota(s) ",
                            " selecionada(s) não podem ser exportadas! Somente é permitido exportar XML de notas fiscais "
                            "Autorizadas ou Canceladas! ",
                            "Atenção! Selecione uma nota para prosseguir! "};
    static const Textos cte{"SITUACAO", "NUMERO_DOCUMENTO", "A(s) CTe(s) ",
                            " selecionada(s) não podem ser exportadas! Somente é permitido exportar XML de CTes "
                            "Autorizadas ou Canceladas! ",
                            "Atenção! Selecione uma CTe para prosseguir! "};
    static const Textos mdfe{"SITUACAO_MDFE", "NUMERO_MDFE", "O(s) MDFe(s) ",
                             " selecionado(s) não podem ser exportados! Somente é permitido exportar XML de MDFes "
                             "Autorizados ou Cancelados! ",
                             "Atenção! Selecione uma MDFe para prosseguir! "};
    // A kind that is neither MDFe nor CTe takes the NF-e texts and columns, so a new kind of
    // document needs its own entry here.
    const Textos& t = tipo == TDocumentoExportado::MDFe ? mdfe : tipo == TDocumentoExportado::CTe ? cte : nfe;
    std::string numeros;
    int linhas = 0;
    for (sel->First(); !sel->Eof(); sel->Next()) {
        ++linhas;
        const std::string s = Txt(sel, t.situacao);
        // The comma goes in before each number but the first: rows 101 (A), 102 (D) and 103 (P)
        // give "102,103".
        if (s != "A" && s != "C") numeros += (numeros.empty() ? "" : ",") + Txt(sel, t.numero);
    }
    // The loop ends past the last row; going back to the first leaves callers a current row to
    // read.
    sel->First();
    if (!numeros.empty()) {
        Aviso(t.lead + numeros + t.fim);
        return false;
    }
    // An empty selection has no refused numbers, so it passes the test above and is caught here.
    if (linhas == 0) {
        Aviso(t.vazia);
        return false;
    }
    return true;
}

bool ResolveNoModoNormal(int formaEmissao) {
    // Form of emission 1 is the normal mode; the other values are the contingency modes.
    if (formaEmissao == 1) return true;
    Aviso("Atenção! Somente é possível utilizar o Resolve no modo Normal!");
    return false;
}

// Checks a selection before sending (operacao "E") or resolving (any other value). Sending wants
// rows in status D, resolving wants rows in P, and a single row in another status refuses the
// whole selection.
bool ValidaSelecaoNFe(TQuery* sel, const std::string& operacao, int formaEmissao, const std::string& motivo) {
    const bool envio = operacao == "E";
    const std::string permitido = envio ? "D" : "P";
    int linhas = 0;
    bool recusada = false;
    for (sel->First(); !sel->Eof(); sel->Next()) {
        ++linhas;
        if (Txt(sel, "SITUACAO") != permitido) recusada = true;
    }
    sel->First();
    bool ok = true;
    if (linhas == 0) {
        Aviso("Atenção! Selecione uma nota para prosseguir! ");
        ok = false;
    }
    // Fifty notes pass and fifty-one do not. This returns at once, so the user is not also shown
    // the status warning for a selection that has to be cut down anyway.
    if (envio && linhas > 50) {
        Aviso("Atenção! Envio não permitido, selecione no máximo 50 NFe´s");
        return false;
    }
    // With no rows the flag is still false, so an empty selection shows one message and not two.
    if (recusada) {
        Aviso(envio ? "Atenção! Somente é permitido enviar NFe em Digitação!\rUtilize o botão resolver caso tenha NFe em Processamento."
                    : "Atenção! Somente é permitido resolver NFe em Processamento!\rUtilize o botão enviar caso tenha NFe em Digitação.");
        ok = false;
    }
    // The reason is asked for last, once the selection itself is accepted, and just for sending
    // outside normal mode; resolving goes ahead without it.
    if (ok && envio && formaEmissao != 1 && motivo.empty()) {
        Aviso("Atenção! Informe o motivo da Contingência para prosseguir! ");
        ok = false;
    }
    return ok;
}

// Reloads the list after an operation and ticks again the notes that were treated. Their keys are
// copied out first, then the list is reopened, then each key is looked up in the fresh rows.
void RemarcaSelecaoNFe(TQuery* lista, TQuery* tratadas, TGroupBox* cancelamento,
                       const std::function<void(const std::string&)>& log) {
    if (!lista) return;
    try {
        // The treated keys first: the selection may be the list's own detail and close with it.
        std::vector<Variant> ids;
        // A selection that is absent, closed or without the key column leaves the key list empty;
        // the list is still reloaded, with nothing ticked again.
        if (tratadas && tratadas->Active() && tratadas->FindField("ID_NOTA_FISCAL")) {
            for (tratadas->First(); !tratadas->Eof(); tratadas->Next())
                ids.push_back(tratadas->FieldByName("ID_NOTA_FISCAL")->Value());
            tratadas->First();
        }
        lista->Close();
        lista->Open();
        if (!lista->FindField("ID_NOTA_FISCAL")) return;
        // Not every list has a tick column. Without SEL the rows are still located, because the
        // cancelled test below needs the current row.
        const bool marca = lista->FindField("SEL") != nullptr;
        for (const Variant& id : ids) {
            // A treated note may have dropped out of the list on reload, for example when its new
            // status no longer matches a filter; it is passed over.
            if (id.IsNullOrEmpty() || !lista->Locate("ID_NOTA_FISCAL", id)) continue;
            if (marca) {
                lista->Edit();
                lista->FieldByName("SEL")->SetAsInteger(1);
                lista->Post();
            }
            // The group appears as soon as one treated note is found in status C. Nothing here
            // hides it again.
            if (cancelamento && Txt(lista, "SITUACAO") == "C") cancelamento->SetVisible(true);
        }
    } catch (const std::exception& e) {
        // The failure ends in the log, so the caller goes on as after a normal reload and the list
        // may be left closed.
        log(e.what());
    }
}

// True means stop: the selection mixes document types "0" (entry) and "1" (outbound), and the user
// has already been told to send the entry note first. With a single type it returns false without
// a message.
bool EntradaEDevolucaoJuntas(TQuery* sel) {
    bool entrada = false, saida = false;
    for (sel->First(); !sel->Eof(); sel->Next()) {
        const std::string tipo = Txt(sel, "TIPO_DOCUMENTO");
        entrada = entrada || tipo == "0";
        saida = saida || tipo == "1";
    }
    sel->First();
    if (!entrada || !saida) return false;
    MessageDlg("Por favor, selecione e envie primeiro a Nota de Entrada e depois a Nota de Devolução!", mtError, {mbOK});
    return true;
}

// Copies the number, series and access key from the database into the rows on screen, without
// reopening the datasets and losing the user's position. The note is the current row of sel, so
// sel must stand on it when this is called.
void AtualizaNumeracaoNFe(TQuery* lista, TQuery* sel) {
    const Variant id = sel->FieldByName("ID_NOTA_FISCAL")->Value();
    QueryPtr q = Consulta("SELECT numero_documento, serie, chave_acesso FROM kodru_nfe.nota_fiscal "
                          "WHERE id_nota_fiscal = :id_nota_fiscal");
    q->ParamByName("id_nota_fiscal")->SetValue(id);
    q->Open();
    // Without a row in the database there is nothing to copy, and the values on screen stay.
    if (q->IsEmpty()) return;
    // Takes the dataset's current row, so the caller positions it first. Columns the dataset does
    // not have are skipped, which lets lists with different queries share the step.
    auto copia = [&](TDataSet* d) {
        d->Edit();
        for (const char* campo : {"NUMERO_DOCUMENTO", "SERIE", "CHAVE_ACESSO"})
            if (TField* f = d->FindField(campo)) f->SetValue(q->FieldByName(campo)->Value());
        d->Post();
    };
    // When list and selection are the same dataset, the copy at the end is enough; this branch
    // would move its cursor and post the row twice.
    if (lista && lista != sel && lista->Active() && lista->FindField("ID_NOTA_FISCAL")) {
        // Locate moves the list to the note; the bookmark brings the user back to the row he was
        // on, as long as it is still valid.
        const TBookmark b = lista->GetBookmark();
        if (lista->Locate("ID_NOTA_FISCAL", id)) copia(lista);
        if (lista->BookmarkValid(b)) lista->GotoBookmark(b);
    }
    copia(sel);
    // Lets the screen repaint with the new number during a long run. Other pending events run here
    // too, so the caller keeps its buttons disabled if a second click would matter.
    Application->ProcessMessages();
}

namespace {
// Runs the writes in one transaction and ends it with Commit or Rollback as manter says. It joins
// a transaction that is already open and ends that one as well, so a caller must not expect its
// own earlier writes to stay pending.
void EmTransacao(TDatabase* db, const std::function<void()>& escritas, bool manter) {
    if (db && !db->InTransaction()) db->StartTransaction();
    try {
        escritas();
    } catch (...) {
        // Everything is undone before the exception travels on, so no handler above meets half of
        // the writes; the original exception is passed on unchanged.
        if (db && db->InTransaction()) db->Rollback();
        throw;
    }
    // Asked again because the writes may have ended the transaction themselves.
    if (db && db->InTransaction()) {
        if (manter) db->Commit();
        else db->Rollback();
    }
}
}  // namespace

// A rehearsal: the writes really run, so constraints and triggers can refuse them, and are then
// rolled back. That holds as long as they do not commit on their own.
void EnsaiaNoBanco(TDatabase* db, const std::function<void()>& escritas) { EmTransacao(db, escritas, false); }
void GravaNoBanco(TDatabase* db, const std::function<void()>& escritas) { EmTransacao(db, escritas, true); }

void ExibeLog(TRichEdit* progresso, const std::string& texto, TColor cor, bool pais5860) {
    // The attributes are set before the line is added, since they apply to text inserted from then
    // on; the other order would colour the following message instead.
    progresso->SelAttributes()->SetColor(cor);
    // Black is ordinary progress; any other colour, such as the red used for errors, is also
    // written in bold.
    progresso->SelAttributes()->SetStyle(cor == clBlack ? TFontStyles{} : TFontStyles{fsBold});
    progresso->Lines()->Add(texto);
    // Focusing a hidden or disabled control raises an exception, which would hide the message
    // being logged.
    if (progresso->CanFocus()) progresso->SetFocus();
    if (!texto.empty() && pais5860)
        MessageDlg("Ocorreu um erro ao tentar executar o processo solicitado. Segue abaixo o erro retornado.\r" + texto,
                   mtWarning, {mbOK});
    Application->ProcessMessages();
}

// Builds the selection query over the notes of list 1, which must be filled before it is opened.
// Extra columns are pasted in front of a fixed one, so extras is either empty or ends in a comma,
// as in "n.data_criacao, ".
std::string SqlNFeSelecionada(const std::string& extras, bool origem) {
    // Rows come ticked (SEL = 1). The joins to parameters, company, outbound note, order and
    // coupon are outer, so a note lacking them still appears, while one with two rows in
    // nota_saida comes out twice. The zero columns near the end give the screen fields to fill in;
    // ID_RECEPCAO_PRODUTO and SEQUENCIAL_PEDIDO_DESTINO are read back on cancellation, where 0
    // means none chosen.
    return "SELECT 1 SEL, n.id_nota_fiscal, n.codigo_empresa, n.numero_documento, n.serie, n.especie, n.situacao, "
           "n.chave_acesso, n.forma_emissao, n.tipo_documento, n.sequencial_nota, n.id_entidade_dest, "
           "NVL(v.nome_dest, n.nome_dest) nome_dest, "
           "SUBSTR(kodru_nfe.descricao_situacao(n.situacao), 1, 100) situacao_nota, "
           "SUBSTR(kodru_nfe.descricao_forma_emissao(n.forma_emissao), 1, 100) modo, "
           "e.razao_social nome_empresa, e.cidade || ' - ' || e.uf cidade, "
           "NVL(vp.nfe_tarja_cancelada, 0) nfe_tarja_cancelada, vp.imprime_documento_pdf, "
           "kodru_nfe.pkg_nota_fiscal.linha_digitavel_nota(n.sequencial_nota) linha_digitavel, "
           "(SELECT COUNT(DISTINCT i.sequencial_pedido) FROM kodru_mat.nota_saida s2, kodru_ven.item_pedido i "
           "  WHERE s2.id_nota_fiscal = n.id_nota_fiscal AND i.sequencial_pedido = s2.sequencial_pedido "
           "  AND i.modo_embarque = 'L') qtd_itens_leitor, "
           "CASE WHEN NVL(p.reentrega, 0) = 1 THEN 'Sim' ELSE 'Não' END reentrega, s.sequencial_pedido, " +
           std::string(origem ? "n.origem, " : "") + extras +
           "0 cte_importado_terceiro, 0 id_recepcao_produto, 0 sequencial_pedido_destino, "
           "0 finalizada_tranferencia_pedido, 0 botao_tranferencia_pedido "
           "FROM kodru_nfe.nota_fiscal n, kodru_ven.parametros vp, kodru_nfe.vw_nfe2 v, kodru_fis.empresa e, "
           "kodru_mat.nota_saida s, kodru_ven.pedido p, kodru_pdv.cupom cp "
           "WHERE n.id_nota_fiscal IN (SELECT numero FROM kodru.clausula_in WHERE chave = 1) "
           "AND vp.codigo_empresa(+) = n.codigo_empresa AND v.id_nota_fiscal(+) = n.id_nota_fiscal "
           "AND e.codigo_empresa(+) = n.codigo_empresa AND s.id_nota_fiscal(+) = n.id_nota_fiscal "
           "AND p.sequencial_pedido(+) = s.sequencial_pedido AND cp.id_cupom(+) = s.id_cupom "
           "ORDER BY n.data_criacao, n.serie, n.especie, n.numero_documento";
}

// The CT-e counterpart, also over list 1 and with the same rule for extras: empty or ending in a
// comma.
std::string SqlCTeSelecionado(const std::string& extras) {
    // id_entidade_email follows the role that pays for the transport: tomador_papel 3 takes
    // id_entidade_destinatario, 4 takes id_entidade_tomador, and a value outside 0 to 4 gives
    // Null. The note and freight letter come from MAX subqueries, so several of them still leave
    // one row for the CT-e.
    return "SELECT 1 SEL, c.id_cte, c.codigo_empresa, c.numero_documento, c.serie, c.especie, c.situacao, c.chave_acesso, "
           "c.forma_emissao, c.numero_protocolo, c.id_entidade_tomador, c.id_entidade_emitente emitente_id_entidade, "
           "c.tomador_papel, c.id_entidade_remetente, c.id_entidade_expedidor, c.id_entidade_recebedor, "
           "c.id_entidade_destinatario, c.id_categoria_cte, c.data_emissao, "
           "em.nome emitente_nome, em.cidade emitente_cidade, "
           "DECODE(c.tomador_papel, 0, c.id_entidade_remetente, 1, c.id_entidade_expedidor, 2, c.id_entidade_recebedor, "
           "  3, c.id_entidade_destinatario, 4, c.id_entidade_tomador) id_entidade_email, "
           "(SELECT MAX(s.id_nota_fiscal) FROM kodru_fis.cte_viagem_pedido vp, kodru_mat.nota_saida s "
           "  WHERE vp.id_cte_viagem_pedido = c.id_cte_viagem_pedido "
           "  AND s.sequencial_nota_saida = vp.sequencial_nota_saida) id_nota_fiscal, "
           "(SELECT MAX(cf.sequencial_carta_frete) FROM kodru_fis.cte_carta_frete cf WHERE cf.id_cte = c.id_cte) "
           "sequencial_carta_frete, "
           "CASE WHEN EXISTS (SELECT 1 FROM kodru_fis.cte_carta_frete cf, kodru_fis.cte_carta_frete_emissao ce "
           "  WHERE cf.id_cte = c.id_cte AND ce.id_cte_carta_frete = cf.sequencial_carta_frete) THEN 1 ELSE 0 END impressa, "
           "NVL(cat.documento_manual, 0) documento_manual, "
           "NVL(cat.documento_emitido_fora_sistema, 0) documento_emitido_fora_sistema, "
           "NVL(pv.cte_importado_terceiro, 0) cte_importado_terceiro, " + extras +
           "SUBSTR(kodru_nfe.descricao_situacao(c.situacao), 1, 100) situacao_nota, "
           "SUBSTR(kodru_nfe.descricao_forma_emissao(c.forma_emissao), 1, 100) modo "
           "FROM kodru_fis.cte c, kodru_fis.categoria_cte cat, kodru_ven.entidade em, "
           "kodru_ven.parametros pv "
           "WHERE c.id_cte IN (SELECT numero FROM kodru.clausula_in WHERE chave = 1) "
           "AND cat.id_categoria_cte(+) = c.id_categoria_cte AND em.id_entidade(+) = c.id_entidade_emitente "
           "AND pv.codigo_empresa(+) = c.codigo_empresa ORDER BY c.numero_documento";
}

// True means the MDF-e must not be sent, and the user has been told. The notes are reached through
// the load (sequencial_romaneio) that the MDF-e and the outbound notes share.
bool CargaBloqueiaMDFe(TQuery* sel) {
    if (!sel->Active() || sel->IsEmpty()) return false;
    // Notes in A, T or C let the load through, and so does D when the form of emission is 2. A
    // note in D with form 1 blocks it, and so does one in P with form 2.
    QueryPtr q = Consulta(
        "SELECT m.numero_mdfe FROM kodru_fis.mdfe m, kodru_mat.nota_saida s, kodru_nfe.nota_fiscal n "
        "WHERE m.id_mdfe = :id_mdfe AND s.sequencial_romaneio = m.sequencial_romaneio "
        "AND n.id_nota_fiscal = s.id_nota_fiscal AND n.situacao NOT IN ('A', 'T', 'C') "
        "AND NOT (n.situacao = 'D' AND n.forma_emissao = 2)");
    q->ParamByName("id_mdfe")->SetValue(sel->FieldByName("ID_MDFE")->Value());
    q->Open();
    if (q->IsEmpty()) return false;
    MessageDlg("Atenção! Não foi possível transmitir MDFe: Documento " + Txt(q.get(), "NUMERO_MDFE") +
                   "\rPossui nota(s) em que a situação não está Autorizada, Cancelada ou Contingência.",
               mtWarning, {mbOK});
    return true;
}

namespace {
// The value of the note's row in the selection (its cursor left where it was); 0 when absent.
int ValorDaNota(TDataSet* sel, int id, const char* campo) {
    // A missing dataset or column counts as no value, so callers can pass selections that do not
    // carry these fields.
    if (!sel || !sel->Active() || !sel->FindField(campo) || !sel->FindField("ID_NOTA_FISCAL")) return 0;
    auto valor = [&] {
        TField* f = sel->FieldByName(campo);
        return f->IsNull() ? 0 : static_cast<int>(f->AsInteger());
    };
    // The note is often the current row already; answering from it avoids moving the cursor and
    // setting off whatever follows the scroll.
    if (!sel->IsEmpty() && sel->FieldByName("ID_NOTA_FISCAL")->AsInteger() == id) return valor();
    const TBookmark b = sel->GetBookmark();
    int v = 0;
    for (sel->First(); !sel->Eof(); sel->Next())
        if (sel->FieldByName("ID_NOTA_FISCAL")->AsInteger() == id) {
            v = valor();
            break;
        }
    if (sel->BookmarkValid(b)) sel->GotoBookmark(b);
    return v;
}

// Null comes out when neither value is at least 1. Otherwise varios alone decides, with no
// fallback to the other value: 7 chosen and 9 on the row give 7 for a single document and 9 for
// several.
Variant EscolhaDaNota(int escolhida, int daNota, bool varios) {
    if (escolhida < 1 && daNota < 1) return Variant();
    return Variant(varios ? daNota : escolhida);
}
}  // namespace

// Calls the cancellation in the database without opening or committing a transaction. The caller
// owns it, so the same call can serve a rehearsal and the real write.
void CancelaNFeNoBanco(int id, TDateTime data, const TEscolhasCancelamento& e, TDataSet* sel) {
    std::string justificativa = Trim(e.justificativa);
    // The reason is taken from the dialog, then from what the note already stores, and finally
    // from a fixed text, so the procedure does not get an empty one merely because the user typed
    // nothing or just blanks.
    if (justificativa.empty()) {
        QueryPtr j = Consulta("SELECT justificativa_cancelamento FROM kodru_nfe.nota_fiscal WHERE id_nota_fiscal = :id");
        j->ParamByName("id")->SetAsInteger(id);
        j->Open();
        justificativa = j->IsEmpty() || j->Fields.Fields(0)->IsNull() ? "Erro na Digitação da Nota Fiscal"
                                                                      : j->Fields.Fields(0)->AsString();
    }
    // The user is set in the same block as the cancellation, so both run in one session and in
    // this order.
    QueryPtr b = Consulta(
        "BEGIN KODRU.PKG_KODRU.SET_USUARIO(USER); kodru_nfe.pkg_nota_fiscal.cancelar_nfe(:id_nota_fiscal, :reimprime_nota, "
        ":justificativa, :data_cancelamento, :motivo_cancelamento, :id_recepcao_fisica, :sequencia_pedido_destino); END;");
    b->ParamByName("id_nota_fiscal")->SetAsInteger(id);
    b->ParamByName("reimprime_nota")->SetAsInteger(e.reimprime);
    b->ParamByName("justificativa")->SetAsString(justificativa);
    b->ParamByName("data_cancelamento")->SetAsDateTime(data);
    b->ParamByName("motivo_cancelamento")->SetAsString(e.motivo);
    // None chosen: a true Null, not the text "null".
    b->ParamByName("id_recepcao_fisica")
        ->SetValue(EscolhaDaNota(e.recepcao, ValorDaNota(sel, id, "ID_RECEPCAO_PRODUTO"), e.variosDocumentosComLeitor));
    b->ParamByName("sequencia_pedido_destino")
        ->SetValue(EscolhaDaNota(e.pedidoDestino, ValorDaNota(sel, id, "SEQUENCIAL_PEDIDO_DESTINO"),
                                 e.variosDocumentosComLeitor));
    try {
        b->ExecSQL();
    } catch (const std::exception& ex) {
        // The raw database error is translated before it goes up, since callers show this text to
        // the user.
        throw Exception(TraduzMensagemErro(ex.what()));
    }
}

// Cancels in two steps: the database writes are rehearsed, and then the request is made. This
// function commits nothing itself; what has to last after a confirmed cancellation is up to the
// cancelada callback.
void CancelaNFe(const TCancelamentoNFe& c) {
    TDatabase* db = TDatabase::FindDatabase("Data_Base");
    try {
        c.log("Configurando Cancelamento...", clBlack);
        // Must come before the request: if the database would refuse the cancellation, the
        // exception leaves here while nothing has yet been asked for.
        EnsaiaNoBanco(db, c.escritas);
        const TRetornoManager r = c.pedido();
        // Any status but C counts as a refusal, which is an ordinary result with its own callback
        // and not an exception.
        if (r.situacao == "C") c.cancelada(r);
        else c.recusada(r);
    } catch (const std::exception& e) {
        const std::string m = e.what();
        // A callback may have failed inside a transaction. It is closed before the message box,
        // which would otherwise hold the locks until the user answers.
        if (db && db->InTransaction()) db->Rollback();
        MessageDlg(c.utilizaNFe ? "Ocorreu um erro durante o cancelamento da NFe.\rVerifique a mensagem destacada em "
                                  "vermelho no campo \"Progresso\" !"
                                : "Ocorreu um erro durante o cancelamento da NFe.\rSegue abaixo o erro retornado.\r" + m,
                   mtError, {mbOK});
        throw Exception(m);
    }
}

// Opens the parameter query on first use. If it is already open, empresa is ignored and the answer
// is for the company it was opened with, so close it before asking about another.
bool UtilizaNFe(TQuery* p, int empresa) {
    if (!p->Active()) {
        p->ParamByName("CODIGO_EMPRESA")->SetAsInteger(empresa);
        p->Open();
    }
    // A company without a parameter row counts as using NF-e; a value of 0 in the column is needed
    // to switch it off.
    return p->IsEmpty() || p->FieldByName("UTILIZA_NFE")->AsInteger() != 0;
}

namespace {

// Returns 0 for a closed or empty query, an absent column or a Null alike, so callers cannot tell
// "set to 0" from "not configured".
int ParametroInteiro(TQuery* p, const char* campo) {
    if (!p || !p->Active() || p->IsEmpty()) return 0;
    TField* f = p->FindField(campo);
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

}  // namespace

// One query serves the three kinds of document. The caller binds the key of one and Null to the
// others; a comparison with Null is never true, so those branches return no rows. The tipo column
// tells which table a row came from.
const char* SqlObservacoes() {
    return "SELECT 'ne' tipo, observacoes_adicionais observacao, id_nota_fiscal id FROM kodru_mat.nota_entrada "
           "WHERE id_nota_fiscal = :ID_NOTA_FISCAL "
           "UNION ALL SELECT 'ns' tipo, observacoes_corpo, id_nota_fiscal FROM kodru_mat.nota_saida "
           "WHERE id_nota_fiscal = :ID_NOTA_FISCAL "
           "UNION ALL SELECT 'ct' tipo, observacoes_gerais, id_cte FROM kodru_fis.cte WHERE id_cte = :ID_CTE "
           "UNION ALL SELECT 'mdf' tipo, informacao_complementar, id_mdfe FROM kodru_fis.mdfe WHERE id_mdfe = :ID_MDFE";
}

// Decides whether the selected notes may be printed: status A passes, and so do D and P when
// issued in contingency. An empty selection is refused too.
bool VerificaSelecaoAutorizada(TQuery* sel) {
    std::string recusadas;
    int linhas = 0;
    for (sel->First(); !sel->Eof(); sel->Next()) {
        ++linhas;
        const std::string s = sel->FieldByName("SITUACAO")->AsString();
        // D with form 2 passes as contingency and D with form 1 does not. C is refused whatever
        // its form.
        const bool contingencia = (s == "D" || s == "P") && sel->FieldByName("FORMA_EMISSAO")->AsInteger() != 1;
        if (s != "A" && !contingencia)
            recusadas += (recusadas.empty() ? "" : ",") + sel->FieldByName("NUMERO_DOCUMENTO")->AsString();
    }
    sel->First();
    if (!recusadas.empty()) {
        Aviso("Não é permitido a impressão dos Documentos da(s) nota(s) " + recusadas +
              " pois somente é permitido a impressão de Documentos de notas fiscais Autorizadas ou Emitidas em "
              "Contingência! ");
        return false;
    }
    if (linhas == 0) {
        Aviso("Atenção! Selecione uma nota para prosseguir! ");
        return false;
    }
    return true;
}

// Unlike the checks that return false, this one raises Abort, so the caller needs no test and its
// following lines simply do not run.
void VerificaSelecaoObservacoes(TQuery* query) {
    int linhas = 0, naoDigitacao = 0, canceladas = 0;
    for (query->First(); !query->Eof(); query->Next()) {
        ++linhas;
        const std::string s = Txt(query, "SITUACAO");
        if (s != "D") ++naoDigitacao;
        if (s == "C") ++canceladas;
    }
    query->First();
    if (linhas == 0) {
        Aviso("Selecione uma nota para prosseguir!");
        Abort();
    }
    // A cancelled note in the selection lifts this test: D together with A stops here, D together
    // with C goes on.
    if (naoDigitacao > 0 && canceladas == 0) {
        Aviso("Somente é permitido alterar observações de notas fiscais em digitaçao!");
        Abort();
    }
}

void VerificaSelecaoObservacoesCTe(TQuery* sel) {
    int linhas = 0, naoDigitacao = 0;
    for (sel->First(); !sel->Eof(); sel->Next()) {
        ++linhas;
        if (Txt(sel, "SITUACAO") != "D") ++naoDigitacao;
    }
    sel->First();
    if (linhas == 0) {
        Aviso("Selecione um conhecimento para prosseguir!");
        Abort();
    }
    // Stricter than the check for notes: a cancelled CT-e stops here as well.
    if (naoDigitacao > 0) {
        Aviso("Somente é permitido alterar observações de conhecimento de transporte em digitaçao!");
        Abort();
    }
}

// Loads the observations of the current row of sel and shows them in a modal form. The selection
// checks above are not repeated here, so they have to be called first.
void AbreObservacoes(TComponent* dono, IImplementsEdoc* tela, TQuery* sel, bool cte, TQuery* obs, TDataSource* fonte) {
    obs->Close();
    // The keys that do not apply are bound to Null explicitly; otherwise a reopened query would
    // keep the value of the previous document and return its text too.
    obs->ParamByName("ID_NOTA_FISCAL")->SetValue(cte ? Variant() : sel->FieldByName("ID_NOTA_FISCAL")->Value());
    obs->ParamByName("ID_CTE")->SetValue(cte ? sel->FieldByName("ID_CTE")->Value() : Variant());
    obs->ParamByName("ID_MDFE")->SetValue(Variant());
    obs->Open();
    // The holder frees the form when the function ends, also if one of the setters or the dialog
    // raises.
    std::unique_ptr<TF_eDocObservacao, TComponentFree> f(new TF_eDocObservacao(dono));
    f->prc_set_situacaoDocumento(Txt(sel, "SITUACAO"));
    // A document without a row of observations gives an empty type.
    f->prc_set_tipoObservacao(obs->IsEmpty() ? std::string() : Txt(obs, "TIPO"));
    f->prc_set_database(TDatabase::FindDatabase("Data_Base"));
    f->prc_set_dsObservacoes(fonte);
    f->prc_set_telaEdoc(tela);
    f->ShowModal();
}

void DesfazerFaturamentoCTe(const TDesfazerFaturamentoCTe& c) {
    VerificaPermissaoCTe();
    TQuery* sel = c.selecionarCTe();
    // The selection is checked before the question, so the user does not confirm something that is
    // then refused.
    edoc_romaneio::VerificaSelecaoFaturamento(sel, false, true);
    // Answering No leaves by Abort before the screen is disabled, so there is nothing to switch
    // back on.
    if (MessageDlg("Deseja desfazer o faturamento do(s) CTe(s) selecionado(s)?", mtConfirmation, {mbYes, mbNo}) != mrYes)
        Abort();
    c.habilitar(false, false);
    try {
        // Goes through the trips and not the selected CT-e, taking the rows ticked in SEL. The
        // first failure ends the loop, and the trips after it are not touched.
        for (c.viagem->First(); !c.viagem->Eof(); c.viagem->Next())
            if (Txt(c.viagem, "SEL") == "1")
                edoc_cte::DesfaturarCTe(c.porRomaneio(), c.viagem->FieldByName("ID_CTE_VIAGEM")->AsFloat(),
                                        c.viagem->FieldByName("ID_CTE")->AsFloat());
    } catch (const std::exception&) {
        // The screen is enabled and the CT-e selection marked again before the error goes up, so
        // the user can try once more on the same rows.
        c.habilitar(true, true);
        c.remarcarCTe(sel);
        throw;
    }
    MessageDlg("Processamento Concluído!", mtInformation, {mbOK});
    c.remarcarNFe(c.selecionarNFe());
    c.habilitar(true, true);
}

void ImprimeNotaCancelada(TConferenciaNFe& c, const std::string& ultimaSituacao, int ultimaTarja,
                          const std::function<void(bool, bool)>& habilitar) {
    // The order of the tests matters: Abrir comes last, so the report is not opened unless the
    // last note was cancelled (C) with the cancelled stripe set to 1.
    if (ultimaSituacao != "C" || ultimaTarja != 1 || !c.Abrir()) return;
    habilitar(false, false);
    c.Titulos("Documento", " ", "Cancelado");
    c.Imprimir(false);
}

// Shows the conference report, titled by the last note read. C with stripe 0 gives the warning, C
// with stripe 1 prints as "Cancelado", and other statuses print as "para Conferência".
void VisualizaConferenciaNFe(TConferenciaNFe& c, const std::string& ultimaSituacao, int ultimaTarja) {
    if (!c.Abrir()) return;
    const bool cancelada = ultimaSituacao == "C";
    if (cancelada && ultimaTarja == 0) {
        Aviso("ATENÇÃO! Somente é permitido visualizar uma nota que não esteja cancelada!");
        return;
    }
    if (cancelada) c.Titulos("Documento", " ", "Cancelado");
    else c.Titulos("Documento", "para", "Conferência");
    c.Imprimir(true);
}

// Renders the notes that have a valid document, opens them as one PDF, and then shows the others
// in the conference report. An empty selection returns before either part.
void VisualizaDanfeNFe(const TVisualizacaoNFe& v) {
    // The list must start empty, or notes left from an earlier viewing would show up in this
    // conference report.
    LimpaClausulaIn(5);
    v.habilitar(false, false);
    // Its destructor enables the screen again on each way out, including the early return and an
    // exception. It is created after the screen is disabled and holds a reference to v, which
    // outlives it.
    struct Religa {
        const TVisualizacaoNFe& v;
        ~Religa() { v.habilitar(true, false); }
    } religa{v};
    std::string ultimaSituacao;
    int ultimaTarja = 0;
    try {
        TQuery* sel = v.selecionar();
        if (sel->IsEmpty()) {
            Aviso("Nenhum Documento Selecionado para ser Impresso!");
            return;
        }
        if (v.preparar) v.preparar();
        v.log("Buscando documentos eletrônicos...", clBlack);
        TStringList arquivos;
        for (sel->First(); !sel->Eof(); sel->Next()) {
            // Overwritten on each turn, so after the loop these hold the last row; the conference
            // report takes its title from them.
            ultimaSituacao = Txt(sel, "SITUACAO");
            ultimaTarja = sel->FieldByName("NFE_TARJA_CANCELADA")->AsInteger();
            // Not authorised and in normal mode means there is nothing to render yet. D with form
            // 1 goes to list 5, while D with form 2 is rendered because contingency documents are
            // printed before authorisation.
            if (ultimaSituacao != "A" && sel->FieldByName("FORMA_EMISSAO")->AsInteger() == 1) {
                InsereClausulaIn(5, sel->FieldByName("ID_NOTA_FISCAL")->Value());
                continue;
            }
            v.log(std::string("Realizando download da ") + (v.nfse ? "NFS-e " : "NF-e ") + Txt(sel, "NUMERO_DOCUMENTO") + " ...",
                  clBlack);
            arquivos.Add(v.renderiza(sel));
            Application->ProcessMessages();
        }
        if (arquivos.Count() > 0) {
            v.log("Donwload realizado com sucesso, abrindo arquivo ...", clBlack);
            // The name carries the time to the second, so a new viewing does not collide with a
            // PDF still open from an earlier one.
            AbreArquivo(MesclaPDF(arquivos, "Danfe" + FormatDateTime("ddmmyyyyhhnnss", Now()) + ".pdf"));
        }
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        // the conference part still runs; the failure is told in the log
        v.log(e.what(), clRed);
    }
    // Reached after a failed download as well, with the notes listed up to that point.
    VisualizaConferenciaNFe(*v.conferencia, ultimaSituacao, ultimaTarja);
}

// Splits the selected CT-e three ways: rendered to PDF, conference copy (list 5) and receipt for
// manual documents (list 25). Both lists are cleared first so that nothing from an earlier viewing
// is printed.
void VisualizaCTe(const TVisualizacaoCTe& v) {
    LimpaClausulaIn(5);
    LimpaClausulaIn(25);
    v.habilitar(false, false);
    struct Religa {
        const TVisualizacaoCTe& v;
        ~Religa() { v.habilitar(true, false); }
    } religa{v};
    bool conferencia = false, manual = false;
    try {
        TQuery* sel = v.selecionar();
        if (sel->IsEmpty()) {
            Aviso("Nenhum Documento Selecionado para ser Impresso!");
            return;
        }
        TStringList arquivos;
        for (sel->First(); !sel->Eof(); sel->Next()) {
            const std::string s = Txt(sel, "SITUACAO");
            // A and C are rendered in any mode, and form 5 in any status; the remaining ones go on
            // to the two lists.
            if (s == "A" || s == "C" || sel->FieldByName("FORMA_EMISSAO")->AsInteger() == 5) {
                arquivos.Add(v.renderiza(sel));
                continue;
            }
            // The flags remember which lists received something, so a report whose list is empty
            // is not opened at all.
            const bool doManual = sel->FieldByName("DOCUMENTO_MANUAL")->AsInteger() != 0;
            (doManual ? manual : conferencia) = true;
            InsereClausulaIn(doManual ? 25 : 5, sel->FieldByName("ID_CTE")->Value());
        }
        if (arquivos.Count() > 0) AbreArquivo(MesclaPDF(arquivos, "Dactes" + FormatDateTime("ddmmyyyyhhnnss", Now()) + ".pdf"));
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
        // ends silently, as the download part always has
    }
    // The screen is enabled before the reports because VisualizaConferenciaCTe disables and
    // enables it around each one. The guard above enables it once more at the end, which changes
    // nothing.
    v.habilitar(true, false);
    // the CT-e not yet authorised: the conference copy, then the receipt of the manual ones
    VisualizaConferenciaCTe(*v.conferencia, conferencia, manual, v.habilitar);
}

// Has no conference part: an MDF-e that cannot be printed is just named in a message. Errors are
// not caught here and reach the caller, with the screen enabled by the guard on the way.
void VisualizaMDFe(const TVisualizacaoMDFe& v) {
    v.habilitar(false, false);
    struct Religa {
        const TVisualizacaoMDFe& v;
        ~Religa() { v.habilitar(true, false); }
    } religa{v};
    TQuery* sel = v.selecionar();
    if (sel->IsEmpty()) {
        Aviso("Nenhum Documento Selecionado para ser Impresso!");
        Abort();
    }
    const std::string recusa = " não serão impressos pois não se encontram Autorizados, Cancelados ou Denegados!";
    std::string recusados;
    TStringList arquivos;
    for (sel->First(); !sel->Eof(); sel->Next()) {
        const std::string s = Txt(sel, "SITUACAO_MDFE");
        // Refused when the status is outside E, A and C and the form is 1. So D with form 1 is
        // named in the message, and D with form 2 is printed.
        if (s != "E" && s != "A" && s != "C" && sel->FieldByName("FORMA_EMISSAO")->AsInteger() == 1) {
            recusados += (recusados.empty() ? "" : ", ") + Txt(sel, "NUMERO_MDFE");
            continue;
        }
        arquivos.Add(v.renderiza(sel));
    }
    // The selection is known to have rows, so no files means each one was refused and the list of
    // numbers is not empty.
    if (arquivos.Count() == 0) {
        Aviso("Os Documentos " + recusados + recusa);
        return;
    }
    if (!recusados.empty()) Aviso("Os Documentos " + recusados + recusa + "\rOS outros Documentos Selecionados foram impressos!");
    AbreArquivo(MesclaPDF(arquivos, "MDFe" + FormatDateTime("ddmmyyyyhhnnss", Now()) + ".pdf"));
}

void VisualizaConferenciaNFSe(TConferenciaNFSe& c, int ultimaTarja) {
    if (!c.Abrir()) return;
    // The status comes from the report's own query, which is why Abrir has to succeed first; only
    // the stripe comes from the caller's loop.
    if (ultimaTarja == 0 && Txt(c.Q_DanfeConferenciaNFSe, "SITUACAO") == "C") {
        Aviso("ATENÇÃO! Somente é permitido visualizar uma nota que não esteja cancelada!");
        return;
    }
    c.Imprimir(true);
}

void VisualizaConferenciaCTe(TConferenciaCTe& c, bool temConferencia, bool temManual,
                             const std::function<void(bool, bool)>& habilitar) {
    // Pairs each flag with its list: 0 opens the conference copy and 1 the receipt of the manual
    // documents, always in that order.
    for (const auto& [tem, lista] : {std::pair{temConferencia, 0}, std::pair{temManual, 1}}) {
        // A report that finds nothing to show is skipped without disabling the screen, and the
        // other one still gets its turn.
        if (!tem || !c.Abrir(lista)) continue;
        habilitar(false, false);
        c.Imprimir(lista == 0 ? *c.DacteConferencia : *c.ppRCT, true);
        habilitar(true, false);
    }
}

// Downloads a document to a file, replacing one of the same name. Nothing is written unless the
// server answers with success, so a failed download leaves an earlier file as it was.
void BaixaDocumento(const std::string& url, const std::string& arquivo) {
    const std::string u = Trim(url);
    // The address may come from a server answer; if that holds some other text, it is shown in the
    // message instead of being requested. The prefix is compared in lower case.
    if (u.rfind("http://", 0) != 0 && u.rfind("https://", 0) != 0)
        throw Exception("Endereço do documento inválido: " + u);
    vs::net::THttpRequest req;
    req.Method = "GET";
    req.Url = u;
    req.ConnectTimeoutMs = 15000;
    req.TimeoutMs = 60000;
    vs::net::THttpResponse r = vs::net::THttpClient().Send(req);
    if (!r.IsSuccess()) throw Exception("Falha no download do documento (HTTP " + std::to_string(r.StatusCode) + ").");
    // Binary mode keeps the bytes of a PDF as received; text mode on Windows would insert a
    // carriage return before each line feed.
    std::ofstream out(arquivo, std::ios::binary | std::ios::trunc);
    out.write(r.Body.data(), static_cast<std::streamsize>(r.Body.size()));
    // One test covers opening and writing: if the file could not be opened, the write does nothing
    // and the stream stays in its failed state.
    if (!out) throw Exception("Não foi possível gravar o arquivo " + arquivo);
}

// The NFS-e version of the viewing flow. The PDF is not rendered here: the manager is asked for
// its address, baixa fetches it into pasta, and the files are merged. The notes not yet authorised
// in normal mode go to list 5 for the conference report.
void VisualizaNFSe(TQuery* sel, const std::string& cidade, const std::string& pasta, TClienteManagerEdoc& manager,
                   const std::function<void(const std::string&, const std::string&)>& baixa,
                   const std::function<void(const std::string&, TColor)>& log, TConferenciaNFSe& conferencia) {
    LimpaClausulaIn(5);
    int ultimaTarja = 0;
    try {
        if (sel->IsEmpty()) {
            Aviso("Nenhum Documento Selecionado para ser Impresso!");
            return;
        }
        TStringList arquivos;
        for (sel->First(); !sel->Eof(); sel->Next()) {
            const std::string numero = Txt(sel, "NUMERO_DOCUMENTO");
            ultimaTarja = sel->FieldByName("NFE_TARJA_CANCELADA")->AsInteger();
            if (Txt(sel, "SITUACAO") != "A" && sel->FieldByName("FORMA_EMISSAO")->AsInteger() == 1) {
                InsereClausulaIn(5, sel->FieldByName("ID_NOTA_FISCAL")->Value());
            } else {
                const std::string arquivo = IncludeTrailingPathDelimiter(pasta) + numero + ".pdf";
                // What the manager answers is passed to baixa as the address; "&url=1" is added
                // here and is not part of the path ImpressaoNFSe builds.
                baixa(manager.Get(ImpressaoNFSe(cidade, sel) + "&url=1"), arquivo);
                arquivos.Add(arquivo);
            }
            Application->ProcessMessages();
        }
        if (arquivos.Count() > 0) AbreArquivo(MesclaPDF(arquivos, "Danfe" + FormatDateTime("ddmmyyyyhhnnss", Now()) + ".pdf"));
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        // A failed download is logged in red and ends the loop; the conference report below still
        // opens for the notes already listed.
        log(e.what(), clRed);
    }
    VisualizaConferenciaNFSe(conferencia, ultimaTarja);
}

// Builds the request path from the current row of sel. The values go through Codifica because a
// raw space, accent or "&", as in a city name like São Paulo, would break the query string.
std::string ImpressaoNFSe(const std::string& cidade, TDataSet* sel) {
    return "/ManagerAPIWeb/nfse/imprime?NomeCidade=" + TClienteManagerEdoc::Codifica(cidade) +
           "&NumRPS=" + TClienteManagerEdoc::Codifica(Txt(sel, "NUMERO_DOCUMENTO")) +
           "&SerieRPS=" + TClienteManagerEdoc::Codifica(Txt(sel, "SERIE")) +
           "&ChaveNota=" + TClienteManagerEdoc::Codifica(Txt(sel, "CHAVE_ACESSO"));
}

// Sets the timer of the EPEC control from the parameters. With the control off it just stops the
// timer; with it on, habilitar decides whether the timer runs.
void ControleContingenciaEPEC(TQuery* parametros, TTimer* timer, bool habilitar) {
    if (ParametroInteiro(parametros, "ATIVA_CONTROLE_EPEC") != 1) {
        timer->SetEnabled(false);
        return;
    }
    const int minutos = ParametroInteiro(parametros, "CONTROLE_EPEC_INTERVALO");
    // Also true when the interval is missing or Null, as ParametroInteiro returns 0 then. The
    // timer stops before the message because a modal box still handles timer events.
    if (minutos == 0) {
        timer->SetEnabled(false);
        MessageDlg("Intervalo para o Controle de Contingência EPEC não configurado nos Parametros da NFe. Por favor Verique!",
                   mtWarning, {mbOK});
        Abort();
    }
    // Minutes to milliseconds: 5 gives 300000. The product fits an int up to 35791 minutes. The
    // interval is set before enabling, so the first tick already uses it.
    timer->SetInterval(minutos * 60000);
    timer->SetEnabled(habilitar);
}

// Updates the count of contingency notes still to be transmitted. Outside normal mode, or with the
// control off, label and panel keep whatever they showed before.
void IndicadoresContingencia(TQuery* parametros, int formaEmissao, TLabel* texto, TPanel* alerta) {
    if (formaEmissao != 1 || ParametroInteiro(parametros, "ATIVA_CONTROLE_EPEC") != 1) return;
    // Positions 21 and 22 of the access key hold the document model, and 55 is the NF-e, which
    // leaves out the consumer note (65). Counted are those in processing (P) with form of emission
    // 4.
    vs::dados::QueryPtr q = vs::dados::Consulta(
        "SELECT COUNT(*) qtde FROM kodru_nfe.nota_fiscal nf WHERE substr(nf.chave_acesso,21,2) = '55' "
        "AND nf.chave_acesso IS NOT NULL AND nf.situacao = 'P' AND nf.forma_emissao = '4' "
        "AND nf.codigo_empresa = :codigo_empresa");
    q->ParamByName("codigo_empresa")->SetAsInteger(ParametroInteiro(parametros, "CODIGO_EMPRESA"));
    q->Open();
    // COUNT returns one row even when nothing matches, so no test for an empty result is needed.
    const int n = q->Fields.Fields(0)->AsInteger();
    texto->SetCaption("Documentos em Contingência não Autorizados: " + std::to_string(n) + " (Transmitir)");
    alerta->SetVisible(n > 0);
    alerta->SetEnabled(n > 0);
}

void AbreDocumentosEPEC(const std::string& formaEmissao, TComponent* tela, IGerenciadorDialogosEdoc& gerenciador) {
    // Compares the text of the mode and not its number; the case is ignored, so "Normal" and
    // "NORMAL" both pass.
    if (AnsiUpperCase(formaEmissao) != "NORMAL") {
        MessageDlg("A forma de emissão deve estar no Modo Normal para realizar as transmissões. Por Favor Verifique",
                   mtWarning, {mbOK});
        return;
    }
    std::unique_ptr<TF_eDocContingenciaEPEC, TComponentFree> f(new TF_eDocContingenciaEPEC(tela, &gerenciador));
    f->ShowModal();
}

// Cancels a note in the database inside one transaction. A note in a status other than A gets a
// warning; a missing confirmation returns without a word, since the user has just made that
// choice.
void CancelaNotaImpressa(TDataSet* nota, bool confirmado, bool pais5860, const std::function<void()>& cancelaNoBanco) {
    if (nota->FieldByName("SITUACAO")->AsString() != "A") {
        MessageDlg("Atenção! Somente é permitido cancelar uma nota fiscal eletrônica na situação \"Impressa\"!", mtWarning,
                   {mbOK});
        return;
    }
    if (!confirmado) return;
    TDatabase* db = TDatabase::FindDatabase("Data_Base");
    try {
        // Joins a transaction that is already open, and the Commit below then ends that one too,
        // with whatever the caller had written in it.
        if (db && !db->InTransaction()) db->StartTransaction();
        cancelaNoBanco();
        if (db && db->InTransaction()) db->Commit();
    } catch (const std::exception& e) {
        // The text is copied before the rollback, and the rollback comes before the message box so
        // that no locks wait for the user's answer.
        const std::string m = e.what();
        if (db && db->InTransaction()) db->Rollback();
        // With pais5860 no box opens here, and the caller learns of the failure from the exception
        // alone, which is raised in both cases.
        if (!pais5860)
            MessageDlg("Ocorreu um erro durante o cancelamento da Nota.\rVerifique a mensagem destacada em vermelho no campo "
                       "\"\"Progresso\"\" !",
                       mtError, {mbOK});
        throw Exception(m);
    }
}

}  // namespace edoc_comum
