// TF_eDoc_Nativo: the " DFe " tab, an inbound invoice imported from a supplier's XML: its stored XML
// exported, its DANFE or DACTE rendered here from the distribution's copy, shown or printed alike.
#include <string>

#include "platform/edoc_vendor/Componentes.h"
#include "platform/os/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/core/U_Consulta.h"
#include "src/edoc/U_eDocImportado.h"
#include "src/edoc/U_eDoc_Nativo.h"
#include "src/edoc/U_eDoc_NativoComum.h"

using vs::dados::QueryPtr;
using vs::dados::Txt;

bool TF_eDoc_Nativo::documentoImportado() {
    return edoc_importado::DocumentoImportado(Q_NotasDestinadas, vIdentificador);
}

void TF_eDoc_Nativo::mostrarDocumentoImportado() {
    abrirParametros(Q_NotasDestinadas->FieldByName("CODIGO_EMPRESA")->AsInteger());
    edoc_importado::MostraSomenteDFe(*this);
    if (!Q_ParametrosVendas->IsEmpty() && Q_ParametrosVendas->FieldByName("UTILIZA_NFE")->AsInteger() == 1) {
        VerificaVencimentoCertificado("nfe");
        pnlVerificaCertificado->SetVisible(true);
        SetHeight(531);
    }
    componenteSteps(spdNFe, nullptr, nullptr);
    ShowModal();
}

void TF_eDoc_Nativo::tratarDocumentoImportado() {
    limparLog();
    TQuery* nota = Q_NotasDestinadas;
    if (vTipo == "Exportar") {
        edoc_importado::ExportaDocumentoImportado(nota, [this](const std::string& t, TColor c) { exibirLog(t, c); });
        return;
    }
    const std::string chave = Txt(nota, "CHAVE_ACESSO_NFE");
    QueryPtr x = edoc_importado::Q_XMLMDeExportados(chave);
    if (x->IsEmpty()) {
        MessageDlg("Nenhum Documento Selecionado para ser Impresso!", mtWarning, {mbOK});
        Abort();
    }
    const bool nfe = UpperCase(Txt(nota, "ESPECIE")) != "CTE";
    exibirLog(nfe ? "Buscando documentos eletrônicos..." : "Buscando documento eletrônico...", clBlack);
    TStringList arquivos;
    if (Txt(nota, "SITUACAO") == "Fechada" && !TabSheetNFSe->TabVisible()) {
        exibirLog(std::string(nfe ? "Realizando download da NF-e " : "Realizando download da CT-e ") + Txt(nota, "NOTA_ENTRADA") +
                      " ...",
                  clBlack);
        const std::string pdf = GetNomeDiretorioTemp() + chave + ".pdf";
        TStringList xml;
        xml.SetText(x->FieldByName("ARQUIVO_XML")->AsString());
        const std::string baixado = IncludeTrailingPathDelimiter(spdNFe->GetDiretorioXmlDestinatario()) + chave + "-nfe.xml";
        if (xml.Text().empty() && FileExists(baixado)) {
            xml.LoadFromFile(baixado, TEncoding::UTF8);
            const int id = nota->FieldByName("ID_NOTA_FISCAL")->AsInteger();
            if (nfe) gravarXMLNFeArquivo(id, xml);
            else gravarXMLCTe(id, xml);
        }
        if (nfe) {
            spdNFe->DanfeSettings.LogotipoEmitente.clear();
            spdNFe->ExportarDanfe("1", xml.Text(), false, pdf, 1, spdNFe->GetDiretorioTemplates() + "Danfe\\retrato.rtm");
        } else {
            spdCTe->DacteSettings.LogotipoEmitente.clear();
            spdCTe->ExportarDACTEParaPDF(xml.Text(), spdCTe->GetDiretorioTemplates() + "Dacte\\retrato.rtm", 1, pdf);
        }
        arquivos.Add(pdf);
    }
    Application->ProcessMessages();
    if (arquivos.Count() > 0) {
        exibirLog("Donwload realizado com sucesso, abrindo arquivo ...", nfe ? clBlack : clGreen);
        edoc_importado::AbreDocumentos(arquivos, nfe);
    }
}

bool TF_eDoc_Nativo::acaoDocumentoImportado(const std::string& tipo) { return edoc_importado::AcaoDocumentoImportado(*this, tipo); }
