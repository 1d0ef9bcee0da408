/*
 * Holds the CT-e rules and database writes that do not depend on the screen's controls: checks
 * before a send, a resolve or a cancellation, changes of situation, and the recording of insurance
 * endorsements. Callers pass in the selection query, a log function or a callback, and get back a
 * yes or no, a log line or an exception with a text ready for the user. The checks on the
 * selection and the choice of pending endorsements share the table kodru.clausula_in, where key 1
 * holds the ids being worked on. Most situation writes commit within their own SQL block, while
 * ExecutarCancelamentoCTe leaves the commit to its caller, who may still roll it back.
 */
#include "src/edoc/U_eDocCTeComum.h"

#include <memory>
#include <regex>

#include "platform/data/DBTables.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/edoc/U_eDoc.h"
#include "src/edoc/U_eDocTX2CTe.h"
#include "src/core/U_Consulta.h"

namespace edoc_cte {

namespace {

using vs::dados::QueryPtr;

using vs::dados::Consulta;

void Aviso(const std::string& texto) { MessageDlg(texto, mtWarning, {mbOK}); }

using vs::dados::Txt;

// Runs one statement with its parameters bound by name and puts lead in front of the error text.
// An abort passes through unchanged so that callers can still tell it from a failure. It does not
// commit: a statement that must be permanent at once carries its own COMMIT.
void Bloco(const std::string& sql, const std::vector<std::pair<std::string, Variant>>& params, const std::string& lead) {
    try {
        QueryPtr q = Consulta(sql);
        for (const auto& [n, v] : params) q->ParamByName(n)->SetValue(v);
        q->ExecSQL();
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        throw Exception(lead + e.what());
    }
}

bool UfValida(const std::string& uf) { return TF_eDoc::ufValida(uf); }

}  // namespace

// Runs its checks one after another without stopping at the first failure, so the user may see
// several warnings in one go and the result is false if one of them failed. Apart from the empty
// test, the checks read the ids under key 1 of kodru.clausula_in, which must already match sel.
bool ValidarSelecaoCTe(TQuery* sel, const std::string& operacao, int formaEmissao, const std::string& motivo,
                       bool cteRomaneio) {
    bool ok = true;
    if (sel->IsEmpty()) {
        Aviso("Atenção! Selecione um CTe para prosseguir! ");
        ok = false;
    }
    // Looks for offenders, so an empty result means approval. The send demands situation 'D' and
    // the other operation 'P'. A null situation becomes a blank and is refused, while a null
    // fechado counts as closed.
    QueryPtr q = Consulta(
        "SELECT c.numero_documento FROM kodru_fis.cte c "
        "WHERE c.id_cte IN (SELECT numero FROM kodru.clausula_in WHERE chave = 1) "
        "  AND (NVL(c.situacao, ' ') <> :situacao OR NVL(c.fechado, 1) = 0)");
    q->ParamByName("situacao")->SetAsString(operacao == "E" ? "D" : "P");
    q->Open();
    if (!q->IsEmpty()) {
        Aviso(operacao == "E" ? "Atenção! Somente é permitido enviar CTe fechado e em Digitação!\rUtilize o botão resolver caso tenha CTe em Processamento."
                              : "Atenção! Somente é permitido resolver CTe em Processamento!\rUtilize o botão enviar caso tenha CTe em Digitação.");
        ok = false;
    }
    if (cteRomaneio && operacao == "E") {
        // The outer joins keep a CT-e that has no invoice linked to it; its invoice situation is
        // then null, differs from 'A' and puts the CT-e in the warning too.
        QueryPtr n = Consulta(
            "SELECT c.numero_documento numero_cte, n.numero_documento numero_nfe, n.situacao "
            "FROM kodru_fis.cte c, kodru_fis.cte_viagem_pedido vp, kodru_mat.nota_saida s, kodru_nfe.nota_fiscal n "
            "WHERE c.id_cte IN (SELECT numero FROM kodru.clausula_in WHERE chave = 1) AND vp.id_cte(+) = c.id_cte "
            "AND s.sequencial_nota_saida(+) = vp.sequencial_nota_saida AND n.id_nota_fiscal(+) = s.id_nota_fiscal "
            "ORDER BY c.numero_documento");
        n->Open();
        std::string pendentes;
        // Builds one comma-separated list, such as "CTe 12 - NFe 340,CTe 12 - NFe 341"; a CT-e
        // appears once for each invoice that is not authorized.
        for (; !n->Eof(); n->Next())
            if (Txt(n.get(), "SITUACAO") != "A")
                pendentes += (pendentes.empty() ? "" : ",") + std::string("CTe ") + Txt(n.get(), "NUMERO_CTE") + " - NFe " +
                             Txt(n.get(), "NUMERO_NFE");
        if (!pendentes.empty()) {
            Aviso("Atenção! O(s) CTe(s) possuem NFe(s) que ainda não foram Autorizadas!\rVerifique: \r" + pendentes);
            ok = false;
        }
    }
    // Mode 5 is the one whose reason GravarFormaEmissaoCTe stores, so a blank reason has to be
    // stopped before the send.
    if (operacao == "E" && formaEmissao == 5 && Trim(motivo).empty()) {
        Aviso("Atenção! Informe o motivo da Contingência para prosseguir! ");
        ok = false;
    }
    sel->First();
    return ok;
}

// Accepts situations that begin with A or C, so both the bare letter and a full word pass. The
// wording around the rejected numbers comes from the caller, which lets several operations share
// the check. An empty selection is reported last, as it produces no rejected numbers.
bool SomenteAutorizadasOuCanceladas(TQuery* sel, const std::string& lead, const std::string& fim) {
    std::string numeros;
    int linhas = 0;
    for (sel->First(); !sel->Eof(); sel->Next()) {
        ++linhas;
        const std::string s = Txt(sel, "SITUACAO");
        if (s.rfind("A", 0) != 0 && s.rfind("C", 0) != 0) numeros += (numeros.empty() ? "" : ",") + Txt(sel, "NUMERO_DOCUMENTO");
    }
    sel->First();
    if (!numeros.empty()) {
        Aviso(lead + numeros + fim);
        return false;
    }
    if (linhas == 0) {
        Aviso("Atenção! Selecione uma CTe para prosseguir! ");
        return false;
    }
    return true;
}

// Checks the values that would go into the text of the CT-e and logs each problem, so that one
// pass shows them together. It changes nothing in the database, and callers skip the document when
// it returns false. The id string serves only as a label in the log.
bool ValidarDadosCTe(const std::string& id, int id_cte, const TLog& log) {
    bool erro = false;
    auto vermelho = [&](const std::string& t) {
        // The first error is preceded by an empty line that separates this document's errors from
        // the earlier log.
        if (!erro) log("", clRed);
        erro = true;
        log("ERRO TAG CTe " + id + t, clRed);
    };
    {
        QueryPtr v(TGeradorTX2CTe::abrirVeiculosCTe(id_cte));
        // Logged in black without setting erro, so the lack of a vehicle alone does not keep the
        // CT-e from being sent.
        if (v->IsEmpty()) log("ERRO CTE: " + id + ". É necessário informar um veículo.", clBlack);
        for (v->First(); !v->Eof(); v->Next()) {
            const std::string placa = Txt(v.get(), "PLACA_334");
            // Counts characters of the text, not the value: "999999" passes and "1000000", with
            // seven, is refused.
            if (Txt(v.get(), "CAPKG_336").size() > 6)
                vermelho(".O campo Capacidade (KG) do Veículo " + placa + " ultrapassou 6 caracteres.");
            if (!UfValida(Txt(v.get(), "UF_342"))) vermelho(".O campo UF Placa do Veículo " + placa + " está incorreto.");
            if (!UfValida(Txt(v.get(), "UF_349")))
                vermelho(".O campo UF do Proprietário do Veículo " + placa + " está incorreto.");
        }
    }
    // Opens the same set of tags the generator offers, so the tests below look at the values by
    // their tag names.
    QueryPtr t(TGeradorTX2CTe::abrirTagsCTe(id_cte, std::string()));
    auto vazio = [&](const char* campo) { return Txt(t.get(), campo).empty(); };
    const std::string base = ".O campo Base de Cálculo ICMS deverá ser preenchido.",
                      aliq = ".O campo Alíquota ICMS deverá ser preenchido.",
                      valor = ".O campo Valor Imposto ICMS deverá ser preenchido.";
    // Each of the three blocks belongs to one ICMS group and applies only if that group's CST is
    // filled. The base, the rate and the value then become mandatory, and a group without a CST is
    // not examined.
    if (!vazio("CST_609")) {
        if (vazio("VBC_610")) vermelho(base);
        if (vazio("PICMS_611")) vermelho(aliq);
        if (vazio("VICMS_612")) vermelho(valor);
    }
    if (!vazio("CST_613")) {
        // The reduction comes as formatted text, so zero is recognised by the string "0.00" and
        // treated like a missing value.
        if (vazio("PREDBC_614") || Txt(t.get(), "PREDBC_614") == "0.00")
            vermelho(".O campo Alíquota Redução ICMS deverá ser preenchido.");
        if (vazio("VBC_615")) vermelho(base);
        if (vazio("PICMS_616")) vermelho(aliq);
        if (vazio("VICMS_617")) vermelho(valor);
    }
    if (!vazio("CST_619")) {
        if (vazio("VBCSTRET_620")) vermelho(base);
        if (vazio("VICMSSTRET_621")) vermelho(valor);
        if (vazio("PICMSSTRET_622")) vermelho(aliq);
    }
    return !erro;
}

// Writes the mode and, for code 5 alone, the contingency date and reason. For other codes both
// columns are set to null, which clears what an earlier attempt in contingency left. The date
// comes from the server, so the clock of the workstation does not matter.
void GravarFormaEmissaoCTe(int id_cte, int codigo, const std::string& motivo) {
    const bool fsda = codigo == 5;
    Bloco("BEGIN UPDATE kodru_fis.cte SET forma_emissao = :forma, "
          "contingencia_data = :data, contingencia_justificativa = :motivo WHERE id_cte = :id_cte; COMMIT; END;",
          {{"forma", Variant(codigo)}, {"data", fsda ? Variant(DataHoraServidor()) : Variant::Null()},
           {"motivo", fsda ? Variant(motivo) : Variant::Null()}, {"id_cte", Variant(id_cte)}},
          "Problemas ao setar a forma de Emissão do CTe! ");
}

// Marks the CT-e as being transmitted and records the database user who did it. The commit is
// immediate, so the mark survives a failure later in the send.
void setarSituacaoCTeProcessamento(int id_cte) {
    Bloco("BEGIN UPDATE kodru_fis.cte SET situacao = 'P', usuario_transmissao = TRIM(USER) WHERE id_cte = :id_cte; "
          "COMMIT; END;",
          {{"id_cte", Variant(id_cte)}}, "Problemas ao setar a CTe em processamento\r");
}

// The guard repeats the test of the caller so that a return in another situation can never mark a
// CT-e as authorized. The date must arrive as day/month/year with the time, the layout TO_DATE is
// given.
void setarSituacaoCTeAutorizado(const TRetornoManager& r) {
    if (r.situacao != "A") return;
    Bloco("BEGIN UPDATE kodru_fis.cte SET situacao = 'A', data_autorizacao = TO_DATE(:data, 'dd/MM/YYYY HH24:MI:ss'), "
          "numero_protocolo = :protocolo WHERE id_cte = :id_cte; COMMIT; END;",
          {{"data", Variant(r.dataAutorizacao)}, {"protocolo", Variant(r.protocolo)}, {"id_cte", Variant(r.id_documento)}},
          "Problemas ao setar a CTe para Autorizada\r");
}

// Reopens the CT-e for correction and also resets the mode to 1, so the mode of the failed attempt
// does not stay with it; the next send writes the mode chosen then.
void setarSituacaoCTeDigitacao(int id_cte) {
    Bloco("BEGIN UPDATE kodru_fis.cte SET situacao = 'D', forma_emissao = 1 WHERE id_cte = :id_cte; COMMIT; END;",
          {{"id_cte", Variant(id_cte)}}, "Problemas ao setar a CTe em digitação\r");
}

// Records the denial with the replication mode on, then switches it off before calling the package
// with 'G'. The first COMMIT makes the situation permanent even if the package call fails
// afterwards.
void setarSituacaoCTeDenegado(int id_cte) {
    try {
        Bloco("BEGIN KODRU.PKG_RPL.ENABLE_REPLICATION_MODE; "
              "UPDATE kodru_fis.cte SET situacao = 'G' WHERE id_cte = :id_cte; COMMIT; "
              "KODRU.PKG_RPL.DISABLE_REPLICATION_MODE; "
              "kodru_fis.pkg_cte.cancelar_cte(:id_cte, SYSDATE, 'G'); COMMIT; END;",
              {{"id_cte", Variant(id_cte)}}, "");
    } catch (const std::exception&) {
        try {
            // The error may have come before the block switched the mode off, so it is switched
            // off again here; a failure of this call is ignored and the first error is the one
            // raised.
            Consulta("BEGIN KODRU.PKG_RPL.DISABLE_REPLICATION_MODE; END;")->ExecSQL();
        } catch (const std::exception&) {
        }
        throw;
    }
}

// Turns a return into a log line and its colour. A cancellation, or an FS-DA document still in
// 'P', is shown in green without the return code. Otherwise the code is included: 'P', 'D' and 'G'
// are red, 'A' is green and other situations are black.
TLinhaLog ResultadoCTe(const TRetornoManager& r) {
    const std::string lead = "CTe: " + r.numero_documento + " : Resultado: ";
    // Has to come before the general test for 'P' below, which would paint the FS-DA case red.
    if ((r.situacao == "P" && r.descricaoFormaEmissao == "FS-DA") || r.situacao == "C")
        return {lead + r.descricaoRetorno, clGreen};
    const std::string texto = lead + Trim(r.codigoRetorno) + "  " + r.descricaoRetorno;
    if (r.situacao == "P" || r.situacao == "D" || r.situacao == "G") return {texto, clRed};
    return {texto, r.situacao == "A" ? clGreen : clBlack};
}

// True as soon as one receivable of the CT-e has an amount received, even a partial one;
// PodeCancelarCTe uses it to refuse the cancellation.
bool ExisteTituloRecebidoCTe(int id_cte) {
    QueryPtr q = Consulta(
        "SELECT 1 FROM kodru_fis.cte_titulo_receber t WHERE t.id_cte = :id_cte "
        "AND kodru_fin.pkg_titulo_receber.valor_recebido_todos(t.sequencial_titulo_receber) > 0");
    q->ParamByName("id_cte")->SetAsInteger(id_cte);
    q->Open();
    return !q->IsEmpty();
}

// A CT-e without a category, or one that is not found, gives 0. In cancelarCTe a value other than
// 0 means the cancellation stays in the database and no request is made.
double DocumentoEmitidoForaSistema(int id_cte) {
    QueryPtr q = Consulta(
        "SELECT NVL(g.documento_emitido_fora_sistema, 0) fora FROM kodru_fis.cte c, kodru_fis.categoria_cte g "
        "WHERE c.id_cte = :id_cte AND g.id_categoria_cte(+) = c.id_categoria_cte");
    q->ParamByName("id_cte")->SetAsInteger(id_cte);
    q->Open();
    return q->IsEmpty() ? 0 : q->FieldByName("FORA")->AsFloat();
}

// Runs the cancellation package without committing. cancelarCTe depends on that: it calls this
// once as a trial it can roll back and again for the definitive writes. The justification is both
// input and output.
void ExecutarCancelamentoCTe(int id_cte, const std::string& data, std::string& justificativa) {
    // A blank justification is replaced by the one stored with the CT-e or, failing that, by the
    // fixed text, so the caller goes on with a non-blank reason.
    if (Trim(justificativa).empty()) {
        QueryPtr g = Consulta("SELECT justificativa_cancelamento FROM kodru_fis.cte WHERE id_cte = :id_cte");
        g->ParamByName("id_cte")->SetAsInteger(id_cte);
        g->Open();
        const std::string guardada = g->IsEmpty() ? std::string() : Txt(g.get(), "JUSTIFICATIVA_CANCELAMENTO");
        justificativa = guardada.empty() ? std::string("Erro na Digitação da Nota Fiscal") : guardada;
    }
    try {
        QueryPtr q = Consulta(
            "BEGIN KODRU.PKG_KODRU.SET_USUARIO(USER); "
            "kodru_fis.pkg_cte.cancelar_cte(:id_cte, TO_DATE(:data, 'DD/MM/YYYY HH24:MI:SS'), 'C'); END;");
        q->ParamByName("id_cte")->SetAsInteger(id_cte);
        q->ParamByName("data")->SetAsString(data);
        q->ExecSQL();
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        throw Exception(e.what());
    }
}

// The two procedures take different arguments. The manifest variant has a literal 0 in place of
// the trip id and its statement has no such parameter, so id_cte_viagem is ignored there and bound
// only in the other case.
void DesfaturarCTe(bool romaneio, double id_cte_viagem, double id_cte) {
    QueryPtr q = Consulta(romaneio ? "BEGIN kodru_fis.pkg_cte.DESFATURAR_CTE_ROMANEIO(0, :id_cte); COMMIT; END;"
                                   : "BEGIN kodru_fis.pkg_cte.DESFATURAR_CTE(:id_cte_viagem, :id_cte); COMMIT; END;");
    if (!romaneio) q->ParamByName("id_cte_viagem")->SetAsFloat(id_cte_viagem);
    q->ParamByName("id_cte")->SetAsFloat(id_cte);
    q->ExecSQL();
}

// ---------------------------------------------------------------- cargo-insurance endorsement

void ProcessarAverbacaoCTe(TQuery* sel, const TLog& log, const std::function<TXMLAverbacao(unsigned char, double)>& averba) {
    for (sel->First(); !sel->Eof(); sel->Next()) {
        const int id = sel->FieldByName("ID_CTE")->AsInteger();
        const bool cancelamento = Txt(sel, "SITUACAO") == "C";
        const std::string operacao = cancelamento ? "Cancelamento Averbação" : "Averbado";
        const TXMLAverbacao a = averba ? averba(cancelamento ? 1 : 0, id) : AverbaCTe(cancelamento ? 1 : 0, id);
        switch (a.tipoRetorno) {
            case trAverbado:
            // A test return is recorded like a real one, but its message says "Averbado" even for
            // a cancellation.
            case trTeste:
                GravarRetornoAverbacaoCTe(a, cancelamento, id);
                log("", clGreen);
                log("Averbação Seguro. CTe " + a.NumDoc + " " + (a.tipoRetorno == trTeste ? "Averbado" : operacao) +
                        " com Sucesso! Protocolo Averbação: " + a.ProtocoloAverbacao,
                    clGreen);
                break;
            case trErroAverbacao:
                // Code "001" leaves the database untouched and takes the document number from the
                // return instead of the selection. Other error codes are recorded, which puts the
                // endorsement in 'P'.
                if (a.CodigoErro != "001") GravarRetornoAverbacaoCTe(a, cancelamento, id);
                log("", clRed);
                log("Averbação Seguro. CTe " + (a.CodigoErro == "001" ? a.NumDoc : Txt(sel, "NUMERO_DOCUMENTO")) +
                        ". Erro: " + a.CodigoErro + " | " + a.DescCompletaErro,
                    clRed);
                break;
            // A return of another type is passed over without a record or a log line.
            default:
                break;
        }
    }
    sel->First();
}

// Stores the insurer's answer under one of three letters: 'P' for a failure, 'C' for a cancelled
// endorsement and 'A' for a granted one. A failure changes the situation alone and keeps the
// number, date and XML already stored; the other two also adjust the endorsement numbers attached
// to the MDF-e.
void GravarRetornoAverbacaoCTe(const TXMLAverbacao& a, bool cancelamento, int id_cte) {
    const bool sucesso = a.tipoRetorno == trAverbado || a.tipoRetorno == trTeste;
    const std::string letra = !sucesso ? "P" : cancelamento ? "C" : "A";
    const Variant id(id_cte);
    if (letra == "P") {
        Bloco("UPDATE KODRU_FIS.CTE_SEGURO SET SITUACAO_AVERBACAO = 'P' WHERE ID_CTE = :ID_CTE", {{"ID_CTE", id}}, "");
        return;
    }
    std::string data = Trim(a.DataAverbacao);
    // The insurer gives its date as year-month-day; the statement reads day/month/year.
    static const std::regex iso("([0-9]{4})-([0-9]{2})-([0-9]{2})");
    std::smatch m;
    // Only a text that matches in full is rearranged; one already in another layout goes on
    // unchanged.
    if (std::regex_match(data, m, iso)) data = m[3].str() + "/" + m[2].str() + "/" + m[1].str();
    // The server's date already includes the time, so the hour of the return is appended only when
    // the insurer sent a date.
    data = data.empty() ? FormatDateTime("dd/mm/yyyy hh:nn:ss", DataHoraServidor()) : data + " " + Trim(a.HoraAverbacao);
    const Variant prot(a.ProtocoloAverbacao), quando(data);
    // The XML is bound as a memo, whereas Bloco binds with SetValue; this is why the two
    // statements that carry it set their parameters one by one.
    auto memo = [](TQuery& q, const std::string& texto) { q.ParamByName("XML")->SetAsMemo(texto); };
    if (letra == "A") {
        QueryPtr u = Consulta(
            "UPDATE KODRU_FIS.CTE_SEGURO SET ORIGEM_AVERBACAO = 'A', XML_RETORNO_AVERBACAO = :XML, "
            "NUMERO_AVERBACAO = :PROTOCOLO, USUARIO_AVERBACAO = USER, "
            "DATA_AVERBACAO = TO_DATE(:DATA, 'DD/MM/YYYY HH24:MI:SS'), SITUACAO_AVERBACAO = 'A' WHERE ID_CTE = :ID_CTE");
        memo(*u, a.XML);
        u->ParamByName("PROTOCOLO")->SetValue(prot);
        u->ParamByName("DATA")->SetValue(quando);
        u->ParamByName("ID_CTE")->SetValue(id);
        u->ExecSQL();
        // Copies the number to the insurance rows of the CT-e's trip orders, limited to insurers
        // that also appear in the CT-e's own insurance, so rows of another insurer keep theirs.
        Bloco("UPDATE KODRU_FIS.CTE_VIAGEM_PEDIDO_SEGURO SET NUMERO_AVERBACAO = :PROTOCOLO "
              "WHERE ID_CTE_VIAGEM_PEDIDO IN (SELECT ID_CTE_VIAGEM_PEDIDO FROM KODRU_FIS.CTE_VIAGEM_PEDIDO WHERE ID_CTE = :ID_CTE) "
              "AND ID_SEGURADORA IN (SELECT ID_SEGURADORA FROM KODRU_FIS.CTE_SEGURO WHERE ID_CTE = :ID_CTE)",
              {{"PROTOCOLO", prot}, {"ID_CTE", id}}, "");
        // Finds MDF-e insurance rows for manifests that contain this CT-e. NOT EXISTS drops those
        // that already have this number, so repeating the endorsement does not insert the same
        // number twice under one row.
        QueryPtr s = Consulta(
            "SELECT MS.ID_MDFE_SEGURO FROM KODRU_FIS.MDFE_SEGURO MS, KODRU_FIS.MDFE_DOCUMENTO MD "
            "WHERE MD.ID_CTE = :ID_CTE AND MS.ID_MDFE = MD.ID_MDFE "
            "AND NOT EXISTS (SELECT 1 FROM KODRU_FIS.MDFE_SEGURO_AVERBACAO A "
            "                 WHERE A.ID_MDFE_SEGURO = MS.ID_MDFE_SEGURO AND A.NUMERO_AVERBACAO = :PROTOCOLO) "
            "ORDER BY MS.ID_MDFE_SEGURO");
        s->ParamByName("ID_CTE")->SetValue(id);
        s->ParamByName("PROTOCOLO")->SetValue(prot);
        s->Open();
        if (!s->IsEmpty())
            Bloco("BEGIN INSERT INTO KODRU_FIS.MDFE_SEGURO_AVERBACAO (ID_MDFE_SEGURO_AVERBACAO, ID_MDFE_SEGURO, NUMERO_AVERBACAO) "
                  "VALUES (KODRU_FIS.SQ_MDFE_SEGURO_AVERBACAO.NEXTVAL, :id_mdfe_seguro, :numero_averbacao); COMMIT; END;",
                  {{"id_mdfe_seguro", s->FieldByName("ID_MDFE_SEGURO")->Value()}, {"numero_averbacao", prot}}, "");
        return;
    }
    // The cancellation has its own XML, user and date columns, so the ones written by the
    // endorsement are preserved; the number column is shared and takes the protocol of this
    // return.
    QueryPtr u = Consulta(
        "UPDATE KODRU_FIS.CTE_SEGURO SET XML_RETORNO_CANCELAMENTO = :XML, NUMERO_AVERBACAO = :PROTOCOLO, "
        "USUARIO_CANCELAMENTO = USER, DATA_CANCELAMENTO = TO_DATE(:DATA, 'DD/MM/YYYY HH24:MI:SS'), "
        "SITUACAO_AVERBACAO = 'C' WHERE ID_CTE = :ID_CTE");
    memo(*u, a.XML);
    u->ParamByName("PROTOCOLO")->SetValue(prot);
    u->ParamByName("DATA")->SetValue(quando);
    u->ParamByName("ID_CTE")->SetValue(id);
    u->ExecSQL();
    // Counterpart of the insert made for 'A': the record is looked up through the manifest of the
    // CT-e and by the protocol in this return.
    QueryPtr s = Consulta(
        "SELECT A.ID_MDFE_SEGURO_AVERBACAO FROM KODRU_FIS.MDFE_SEGURO_AVERBACAO A, KODRU_FIS.MDFE_SEGURO MS, "
        "KODRU_FIS.MDFE_DOCUMENTO MD WHERE MD.ID_CTE = :ID_CTE AND MS.ID_MDFE = MD.ID_MDFE "
        "AND A.ID_MDFE_SEGURO = MS.ID_MDFE_SEGURO AND A.NUMERO_AVERBACAO = :PROTOCOLO ORDER BY A.ID_MDFE_SEGURO_AVERBACAO");
    s->ParamByName("ID_CTE")->SetValue(id);
    s->ParamByName("PROTOCOLO")->SetValue(prot);
    s->Open();
    if (!s->IsEmpty())
        Bloco("BEGIN DELETE FROM KODRU_FIS.MDFE_SEGURO_AVERBACAO WHERE ID_MDFE_SEGURO_AVERBACAO = :id_mdfe_seguro_averbacao; "
              "COMMIT; END;",
              {{"id_mdfe_seguro_averbacao", s->FieldByName("ID_MDFE_SEGURO_AVERBACAO")->Value()}}, "");
}

// A null or closed query gives an empty list instead of an error. The walk leaves the query at its
// end, so a caller that goes on using sel must reposition it.
std::vector<Variant> IdsCTe(TQuery* sel) {
    std::vector<Variant> ids;
    if (sel && sel->Active())
        for (sel->First(); !sel->Eof(); sel->Next()) ids.push_back(sel->FieldByName("ID_CTE")->Value());
    return ids;
}

// Reloads the list and ticks the rows whose id is in ids. The ids must be collected beforehand,
// since reopening discards the marks. Ids no longer in the list are ignored, and an empty vector
// unticks every row.
void MarcaCTes(TQuery* lista, const std::vector<Variant>& ids) {
    lista->Close();
    lista->Open();
    for (lista->First(); !lista->Eof(); lista->Next()) {
        bool marcado = false;
        // Compared as text, so ids held under different numeric types in the variants still match.
        for (const Variant& id : ids) marcado = marcado || id.AsString() == lista->FieldByName("ID_CTE")->AsString();
        lista->Edit();
        lista->FieldByName("SEL")->SetAsInteger(marcado ? 1 : 0);
        lista->Post();
    }
    lista->First();
}

// Stops at the first obstacle, with one warning: the situation, then a linked MDF-e, then a
// receivable already paid. c must be positioned on the CT-e given by id.
bool PodeCancelarCTe(TQuery* c, int id, const std::function<std::string()>& mdfeAtivo) {
    if (Txt(c, "SITUACAO") != "A") {
        Aviso("Atenção! Somente é permitido cancelar uma CTe na situação \"Autorizada\"!");
        return false;
    }
    // The callback returns the situation of the linked MDF-e, or an empty string when none stands
    // in the way. It is called only for an authorized CT-e.
    if (const std::string mdfe = mdfeAtivo(); !mdfe.empty()) {
        Aviso("Atenção! O CTe não poderá ser cancelado pois está ligado a um MDFe que está com a situação \"" + mdfe + "\"!");
        return false;
    }
    if (ExisteTituloRecebidoCTe(id)) {
        Aviso("Atenção! O CTe não poderá ser cancelado pois existe titulo receber baixado. Por favor cancele a baixa do "
              "Titulo se quiser continuar o Cancelamento!");
        return false;
    }
    return true;
}

// Replaces the ids under key 1 with the cancelled CT-e whose endorsement was answered once but is
// still in 'P', for insurers that accept pending submissions. It overwrites whatever selection was
// there, the same one ValidarSelecaoCTe reads.
void SelecionarCTeAverbacaoPendente() {
    // TRUNC removes the time, so the limit counts calendar days: with NUMERO_DIA_ENVIO at 5, a
    // CT-e issued five days ago is taken and one issued six days ago is not. A null limit becomes
    // 0 and leaves just those issued today. GROUP BY yields one row per CT-e even when several
    // insurance rows qualify.
    QueryPtr q = Consulta(
        "SELECT C.ID_CTE, MIN(S.ID_CTE_SEGURO) ID_CTE_SEGURO "
        "FROM KODRU_FIS.CTE C, KODRU_FIS.CTE_SEGURO S, KODRU_FIS.SEGURADORA G "
        "WHERE C.SITUACAO = 'C' AND S.ID_CTE = C.ID_CTE AND S.RESPONSAVEL_SEGURO = 4 AND S.SITUACAO_AVERBACAO = 'P' "
        "AND S.XML_RETORNO_AVERBACAO IS NOT NULL AND G.ID_SEGURADORA = S.ID_SEGURADORA "
        "AND G.BO_ENVIAR_AVERBACAO_PENDENTE = 1 "
        "AND ABS(TRUNC(SYSDATE) - TRUNC(C.DATA_EMISSAO)) <= NVL(G.NUMERO_DIA_ENVIO, 0) "
        "GROUP BY C.ID_CTE");
    q->Open();
    LimpaClausulaIn(1);
    for (q->First(); !q->Eof(); q->Next()) InsereClausulaIn(1, q->FieldByName("ID_CTE")->Value());
}

}  // namespace edoc_cte
