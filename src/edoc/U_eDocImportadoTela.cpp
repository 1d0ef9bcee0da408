// TF_eDoc: the " DFe " tab, an inbound invoice imported from a supplier's XML: its stored XML
// exported, its DANFE or DACTE fetched from the manager service, shown or printed.
#include <string>

#include "platform/os/Files.h"
#include "platform/os/Folders.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/U_Consulta.h"
#include "src/core/U_KODRU_Sistema.h"
#include "src/edoc/U_eDoc.h"
#include "src/edoc/U_eDocImportado.h"

using vs::dados::Txt;

bool TF_eDoc::documentoImportado() {
    return edoc_importado::DocumentoImportado(Q_NotasDestinadas, vIdentificador);
}

void TF_eDoc::tratarDocumentoImportado() {
    limparLog();
    TQuery* nota = Q_NotasDestinadas;
    if (vTipo == "Exportar") {
        edoc_importado::ExportaDocumentoImportado(nota, [this](const std::string& t, TColor c) { exibirLog(t, c); });
        return;
    }
    const std::string especie = UpperCase(Txt(nota, "ESPECIE"));
    if (especie != "NFE" && especie != "CTE") return;
    const bool nfe = especie == "NFE";
    const std::string chave = Txt(nota, "CHAVE_ACESSO_NFE");
    const std::string k = TClienteManagerEdoc::Codifica(chave);
    exibirLog("Buscando documento eletrônico...", clBlack);
    exibirLog(std::string(nfe ? "Realizando download da NF-e " : "Realizando download da CT-e ") + Txt(nota, "NOTA_ENTRADA") +
                  " ...",
              clBlack);
    auto falhou = [this](const std::string& resposta) {
        if (UpperCase(resposta).find("EXCEPTION") == std::string::npos) return false;
        exibirLog(resposta, clRed);
        return true;
    };
    if (vTipo == "Visualizar") {
        const std::string arquivo = IncludeTrailingPathDelimiter(vs::os::TempFolder()) + chave + ".pdf";
        const std::string resposta = manager_.Get(nfe ? "/ManagerAPIWeb/nfe/imprime?ChaveNota=" + k + "&url=1&ModoImpressao=PDF"
                                                      : "/ManagerAPIWeb/cte/imprime?ChaveNota=" + k + "&url=1");
        if (falhou(resposta)) return;
        BaixaArquivo(resposta, arquivo);
        exibirLog("Donwload realizado com sucesso, abrindo arquivo ...", clGreen);
        TStringList arquivos;
        arquivos.Add(arquivo);
        edoc_importado::AbreDocumentos(arquivos, nfe);
        return;
    }
    const std::string resposta =
        manager_.Get(nfe ? "/ManagerAPIWeb/nfe/imprime?ChaveNota=" + k + "&Impressora=" + impressoraEdoc() +
                               "&ModoImpressao=Impressora&quantidade=1&Url=0"
                         : "/ManagerAPIWeb/cte/imprime?ChaveNota=" + k + "&Url=2&Impressora=&ModoImpressao=impressora&quantidade=1");
    if (falhou(resposta)) return;
    MessageDlg("Documento impresso na impressora padrão!", mtInformation, {mbOK});
}

bool TF_eDoc::acaoDocumentoImportado(const std::string& tipo) { return edoc_importado::AcaoDocumentoImportado(*this, tipo); }
