#include "src/edoc/U_eDocSelecaoCancelamento.h"

#include <string>

#include "platform/ui/Dialogs.h"
#include "src/core/U_Consulta.h"

namespace {
using vs::dados::Txt;
void Aviso(const std::string& texto) { MessageDlg(texto, mtWarning, {mbOK}); }
}  // namespace

bool VerificaSelecaoCancelamentoNFe(TQuery* sel, int formaEmissaoAtual, bool abateFechadoSigSif, bool guiaRecolhimento) {
    std::string naoAutorizadas;
    int contadas = 0, scan = 0;
    for (sel->First(); !sel->Eof(); sel->Next()) {
        if (Txt(sel, "SITUACAO") != "A")
            naoAutorizadas += (naoAutorizadas.empty() ? "" : ",") + Txt(sel, "NUMERO_DOCUMENTO");
        ++contadas;
        if (sel->FieldByName("FORMA_EMISSAO")->AsInteger() == 3) ++scan;
    }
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
