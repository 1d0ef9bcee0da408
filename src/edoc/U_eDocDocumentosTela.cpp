// TF_eDoc: the Documentos button's boletos through the vendor's boleto service and the
// remittance type that chooses them.
#include "platform/ui/Dialogs.h"
#include "src/edoc/U_eDoc.h"
#include "src/edoc/U_eDocDocumentos.h"

TBoletosServicoEdoc* TF_eDoc::boletosServico() {
    if (!BoletosServico) {
        BoletosServico = new TBoletosServicoEdoc(this);
        BoletosServico->AbaRomaneio = [this] { return TabSheetRomaneio->TabVisible(); };
        BoletosServico->AbaNFe = [this] { return TabSheetNFe->TabVisible(); };
        BoletosServico->NotaAtual = [this] {
            return Q_NFe->Active() && !Q_NFe->IsEmpty() ? Q_NFe->FieldByName("ID_NOTA_FISCAL")->Value() : Variant();
        };
    }
    return BoletosServico;
}

std::string TF_eDoc::obterTipoRemessa() { return boletosServico()->TipoRemessaContaPadrao(); }

void TF_eDoc::gerarNossoNumero(const Variant& sequencial_titulo_receber) {
    boletosServico()->GeraNossoNumero(sequencial_titulo_receber);
}

void TF_eDoc::incluirBoletosPlugBoleto() {
    boletosServico()->GeraBoletosPlugBoleto(RichProgresso, [this](const std::string& t, TColor c) { exibirLog(t, c); },
                                            empresaAtual());
}

void TF_eDoc::btnDocumentosClick(TObject*) {
    const std::string tipo = obterTipoRemessa();
    if (tipo == "PM" || tipo == "PA" || tipo == "PG") {
        try {
            incluirBoletosPlugBoleto();
        } catch (const EAbort&) {
            throw;
        } catch (const std::exception& e) {
            exibirLog(e.what(), clRed);
        }
        return;
    }
    if (tipo != "SM") return;
    MessageDlg("A impressão dos documentos das notas pelo Manager eDoc não está disponível nesta versão.", mtWarning,
               {mbOK});
}
