#pragma once
// U_eDocImportado: the inbound invoice that the inbound-invoice module hands to an e-document
// manager (the " DFe " tab): its query, the test that it is an imported document, and the export
// of the XML the distribution stored for it, alike on both manager screens.

#include <functional>
#include <initializer_list>
#include <string>

#include "platform/data/DBTables.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Types.h"
#include "src/core/U_Consulta.h"

namespace edoc_importado {

// The identifier the inbound-invoice module gives the manager before gerenciarNFe.
inline const char* const kIdentificadorNotaEntrada = "Ex_F_Nota_Entrada_Novo";

// Q_NotasDestinadas: the inbound invoice of :id_nota_fiscal of a permitted company, with its
// supplier's or customer's name and its state spelled out.
extern const char* const kSqlNotasDestinadas;

// The row is an inbound invoice imported from a supplier's XML, opened by the inbound-invoice module.
bool DocumentoImportado(TQuery* notasDestinadas, const std::string& identificador);

// Q_XMLMDeExportados: the XML the distribution stored for :chave, with its download name.
extern const char* const kSqlXMLMDeExportados;
vs::dados::QueryPtr Q_XMLMDeExportados(const std::string& chave);

// The DANFEs (NF-e) or DACTEs (CT-e) of the list merged into one file and opened.
void AbreDocumentos(const TStringList& arquivos, bool nfe);

// "Exportar": the XML stored for the document's key, saved under its download name into the
// folder the user picks; without a stored XML the log says the authority has not made it available.
void ExportaDocumentoImportado(TDataSet* nota, const std::function<void(const std::string&, TColor)>& log);

// Both manager screens: only the " DFe " tab with Preview, Imprime and Exporta XML, moved to the
// panel's left, captioned by the document's kind.
template <class Tela>
void MostraSomenteDFe(Tela& f) {
    f.TabSheetNFe->SetTabVisible(false);
    f.TabSheetDFe->SetTabVisible(true);
    f.PageControl1->SetActivePage(f.TabSheetDFe);
    f.comboModo->SetEnabled(false);
    f.Panel1->SetVisible(true);
    for (TControl* c : std::initializer_list<TControl*>{f.pnlVerificaCertificado, f.Pnl_Impressao, f.GroupCancelamento,
                                                        f.GroupBoxEdoc, f.Label15, f.Label17, f.btnEnvia, f.btnResolve,
                                                        f.btnComprovante, f.btnDocumentos, f.btnTermoCompromisso, f.btnEncerra,
                                                        f.btnInutiliza, f.BtnCertificados, f.btnCancela, f.btnReenvia,
                                                        f.BtnMonitoramento})
        c->SetVisible(false);
    f.LblDanfeDacte->SetLeft(14);
    f.btnImprime->SetLeft(11);
    f.btnPreview->SetLeft(90);
    f.btnExporta->SetLeft(169);
    f.btnExporta->SetWidth(75);
    const std::string especie = UpperCase(vs::dados::Txt(f.Q_NotasDestinadas, "ESPECIE"));
    if (especie == "NFE") {
        f.LblDanfeDacte->SetCaption("DANFE");
        f.TabSheetDFe->SetCaption(" NFe ");
    } else if (especie == "CTE") {
        f.LblDanfeDacte->SetCaption("DACTE");
        f.TabSheetDFe->SetCaption(" CTe ");
    }
}

// The Preview, Imprime and Exporta XML buttons of either screen on an imported document: the
// screen's routine runs for the button (true then); its failure goes red to the progress log.
template <class Tela>
bool AcaoDocumentoImportado(Tela& f, const std::string& tipo) {
    if (!f.documentoImportado()) return false;
    f.vTipo = tipo;
    try {
        f.tratarDocumentoImportado();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        f.exibirLog(e.what(), clRed);
    }
    return true;
}

}  // namespace edoc_importado
