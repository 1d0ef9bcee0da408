/*
 * Decides whether invoices may go on to cancellation and tells the user in a message box what
 * stands in the way. The selection check walks the query once, gathering the unauthorised numbers
 * and two counts, then tests them in a fixed order and stops at the first refusal; for each row it
 * asks the return-occurrence lookup whether the note must be left out. The single-note check tests
 * the state and then the manifest lookup, which the selection check does not call, so passing one
 * check does not imply passing the other. The database is only read here.
 */
#include "src/edoc/U_eDocSelecaoCancelamento.h"

#include <string>

#include "platform/ui/Dialogs.h"
#include "src/core/U_Consulta.h"

namespace {
using vs::dados::Consulta;
using vs::dados::QueryPtr;
using vs::dados::Txt;
void Aviso(const std::string& texto) { MessageDlg(texto, mtWarning, {mbOK}); }
}  // namespace

bool VerificaSelecaoCancelamentoNFe(TQuery* sel, int formaEmissaoAtual, bool abateFechadoSigSif, bool guiaRecolhimento) {
    std::string naoAutorizadas;
    int contadas = 0, scan = 0;
    for (sel->First(); !sel->Eof(); sel->Next()) {
        // This test comes before the state and mode tests, so a note with a return occurrence
        // neither blocks the others nor counts. When the selection holds only such notes, contadas
        // stays 0 and the selection is refused as empty.
        if (VerificaBO(sel->FieldByName("ID_NOTA_FISCAL")->AsInteger())) {
            const std::string numero = Txt(sel, "NUMERO_DOCUMENTO");
            // Pads the number to eight digits, so "1234" shows as "00001234". The size test keeps
            // the unsigned subtraction from wrapping round on longer numbers.
            MessageDlg("Nota fiscal [" + std::string(numero.size() < 8 ? 8 - numero.size() : 0, '0') + numero +
                           "] \rcontem Ocorrencia de Devolução não podendo ser cancelada!",
                       mtInformation, {mbOK});
            continue;
        }
        if (Txt(sel, "SITUACAO") != "A")
            naoAutorizadas += (naoAutorizadas.empty() ? "" : ",") + Txt(sel, "NUMERO_DOCUMENTO");
        ++contadas;
        if (sel->FieldByName("FORMA_EMISSAO")->AsInteger() == 3) ++scan;
    }
    // Rewinding before the first return leaves the query on its first row whether the selection is
    // refused or accepted.
    sel->First();
    if (!naoAutorizadas.empty()) {
        Aviso("Não é permitido o cancelamento da(s) nota(s) " + naoAutorizadas +
              " pois somente é permitido o cancelamento de notas fiscais Autorizadas! ");
        return false;
    }
    if (contadas == 0) {
        Aviso("Atenção! Selecione uma nota para prosseguir! ");
        return false;
    }
    if (scan > 0 && formaEmissaoAtual != 3) {
        Aviso("Atenção! Para prosseguir altere o modo de emissão para SCAN, pois existe NFe selecionada transmitida em "
              "Contigência SCAN ");
        return false;
    }
    if (abateFechadoSigSif) {
        Aviso("Atenção! Operação não permitida, Data de Abate está fechada na Apuração do Mapa de Abate SIGSIF. Caso seja "
              "necessário reabra a apuração.!");
        return false;
    }
    if (guiaRecolhimento) {
        Aviso("Atenção! Operação não permitida, Nota(s) de Entrada de Acerto selecionada(s) possui(em) Guia(s) de "
              "Recolhimento de ICMS vinculada(s). Deverá excluir todas as Guia Recolhimento ICMS Antes de prosseguir com "
              "o cancelamento.");
        return false;
    }
    return true;
}

bool VerificaBO(int id_nota_fiscal) {
    QueryPtr q = Consulta(
        "SELECT 1 FROM kodru_mat.nota_saida n, kodru_ven.boletim_ocorrencia_dev_item b "
        "WHERE n.sequencial_pedido = b.sequencial_pedido AND n.id_nota_fiscal = :ID_NFe");
    q->ParamByName("ID_NFe")->SetAsInteger(id_nota_fiscal);
    q->Open();
    return !q->IsEmpty();
}

// The id that is 0 chooses which kind of document is searched; with both ids non-zero neither
// branch matches and the answer is "".
std::string documentoEmMDFeAtivo(int id_nota_fiscal, int id_cte) {
    QueryPtr Q_MDFeDocumentos = Consulta(
        "SELECT m.id_mdfe, m.numero_mdfe, m.situacao_mdfe, SUBSTR(kodru_nfe.descricao_situacao(m.situacao_mdfe), 1, 100) "
        "descricao_situacao FROM kodru_fis.mdfe m, kodru_fis.mdfe_documento d WHERE d.id_mdfe = m.id_mdfe "
        "AND ((:ID_CTE = 0 AND d.id_nota_fiscal = :ID_NOTA_FISCAL) OR (:ID_NOTA_FISCAL = 0 AND d.id_cte = :ID_CTE)) "
        "ORDER BY m.id_mdfe DESC");
    Q_MDFeDocumentos->ParamByName("ID_NOTA_FISCAL")->SetAsInteger(id_nota_fiscal);
    Q_MDFeDocumentos->ParamByName("ID_CTE")->SetAsInteger(id_cte);
    Q_MDFeDocumentos->Open();
    if (Q_MDFeDocumentos->IsEmpty()) return std::string();
    const std::string s = Txt(Q_MDFeDocumentos.get(), "SITUACAO_MDFE");
    if (s == "D" || s == "C") return std::string();
    // The bare state code stands in for a missing description, so that a blocking manifest is not
    // taken for none.
    const std::string d = Txt(Q_MDFeDocumentos.get(), "DESCRICAO_SITUACAO");
    return d.empty() ? s : d;
}

// The state comes from the current row of `nota` but the manifest is looked up by the id, so both
// must refer to the same note.
bool NotaCancelavel(TDataSet* nota, int id_nota_fiscal) {
    if (Txt(nota, "SITUACAO") != "A") {
        Aviso("Atenção! Somente é permitido cancelar uma nota fiscal eletrônica na situação \"Autorizada\"!");
        return false;
    }
    const std::string mdfe = documentoEmMDFeAtivo(id_nota_fiscal, 0);
    if (!mdfe.empty()) {
        Aviso("Atenção! A Nota Fiscal não poderá ser cancelada pois está ligada a um MDFe que está com a situação \"" + mdfe +
              "\"!");
        return false;
    }
    return true;
}
