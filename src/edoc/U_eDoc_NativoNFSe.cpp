// TF_eDoc_Nativo: the NFS-e tab. The in-process components have no NFS-e, so its RPS go through
// the manager service with the operations the manager-service screen runs (U_eDocNFSe), on this
// screen's log, buttons and note-state writers.
#include <memory>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/cxGrid.h"
#include "src/core/Rotinas.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_eDocNFSe.h"
#include "src/edoc/U_eDocTX2NFSe.h"
#include "src/edoc/U_eDoc_Nativo.h"
#include "src/edoc/U_eDoc_NativoComum.h"

using namespace edoc_nativo;

void TF_eDoc_Nativo::criarAbaNFSe() {
    Q_NFSe = criarListaNFSe(this, TabSheetNFSe, DS_NFSe, cxGridNFSe, cxGridNFSeDBTb);
}

TQuery* TF_eDoc_Nativo::selecionarNFSe() {
    selecaoMarcadaNFSe(Q_NFSe);
    Q_NFeSelecionada->Close();
    Q_NFeSelecionada->Open();
    return Q_NFeSelecionada;
}

void TF_eDoc_Nativo::remarcarSelecaoNFSe(TQuery* tratadas) {
    try {
        remarcarListaNFSe(Q_NFSe, tratadas);
    } catch (const std::exception& e) {
        exibirLog(e.what(), clBlack);
    }
}

// The manager service's settings of the company (KODRU_NFE.PARAMETROS), as the manager-service
// screen reads them.
void TF_eDoc_Nativo::configurarManagerNFSe(int codigo_empresa) {
    try {
        QueryPtr p = Consulta(
            "SELECT p.edoc_host, p.edoc_porta, p.edoc_grupo, p.edoc_usuario, p.edoc_senha, p.edoc_delimitador, "
            "p.edoc_tempo_conexao, p.edoc_tempo_resposta, kodru.so_numero(e.cgc) cnpj "
            "FROM kodru_nfe.parametros p, kodru_fis.empresa e "
            "WHERE p.codigo_empresa = :codigo_empresa AND e.codigo_empresa(+) = p.codigo_empresa");
        p->ParamByName("codigo_empresa")->SetAsInteger(codigo_empresa);
        p->Open();
        managerNFSe.Configura(*p, Variant());
    } catch (const std::exception& e) {
        Application->MessageBox("Ocorreu um erro ao configurar os Parâmetros do eDoc. Segue abaixo o erro retornado.\r" +
                                    std::string(e.what()),
                                Caption(), MB_OK | MB_ICONERROR);
    }
}

std::string TF_eDoc_Nativo::impressoraNFSe() {
    int utiliza = 0;
    std::string impressora;
    // Only a preference other than 0 and 1 names a printer on this screen.
    if (!TGeradorTX2NFSe::preferenciaImpressao(utiliza, impressora) || utiliza == 0 || utiliza == 1) return std::string();
    return impressora;
}

TNFSeManagerEdoc TF_eDoc_Nativo::NFSe() {
    TTelaNFSe t = TelaNFSeDe(*this, managerNFSe);
    t.impressora = impressoraNFSe();
    t.cancelada = [this](const std::string&, const std::string& protocolo, const std::string& data, int id) {
        setarSituacaoNFeCancelada(protocolo, data, std::string(), id);
    };
    return TNFSeManagerEdoc(std::move(t));
}

void TF_eDoc_Nativo::gerenciarNFSe(int lista) {
    mostrarSomente(TabSheetNFSe);
    btnComprovante->SetVisible(false);
    Q_NFe->Close();
    // The argument is the number of the key list that holds the notes, not a note.
    Q_NFSe->Close();
    Q_NFSe->ParamByName("id_nota_fiscal")->SetAsInteger(lista);
    Q_NFSe->Open();
    Panel4->SetVisible(true);
    if (Q_NFSe->IsEmpty()) {
        MessageDlg("Nenhum documento eletrônico (Próprio) a ser gerenciado", mtWarning, {mbOK});
        return;
    }
    const int empresa = Q_NFSe->FieldByName("CODIGO_EMPRESA")->AsInteger();
    abrirParametros(empresa);
    configurarManagerNFSe(empresa);
    if (Q_Parametros->Active() && !Q_Parametros->IsEmpty())
        carregarMotivosContingencia(Txt(Q_Parametros, "EDOC_MOTIVOS_CONTINGENCIA"));
    Q_ParametrosVendas->Close();
    Q_ParametrosVendas->ParamByName("CODIGO_EMPRESA")->SetAsInteger(empresa);
    Q_ParametrosVendas->Open();
    const bool eletronica = !Q_ParametrosVendas->IsEmpty() && Q_ParametrosVendas->FieldByName("UTILIZA_NFE")->AsInteger() == 1;
    Panel1->SetVisible(eletronica);
    Pnl_Impressao->SetVisible(!eletronica);
    SetHeight(eletronica ? 600 : 607 - Panel1->Height());
    // Only the normal mode issues an NFS-e: the list shows just that while the tab is worked on,
    // and keeps it for the next entry operation on this instance.
    configurarModoNFSe();
    ShowModal();
    configurarModoNFSe();
}

void TF_eDoc_Nativo::configurarModoNFSe() {
    comboModo->Items()->Clear();
    comboModo->Items()->Add("Normal");
    comboModo->SetItemIndex(0);
}

// The in-process screen runs no status step first.
void TF_eDoc_Nativo::enviarNFSe(TQuery* sel) { AcaoLoteNFSe(*this, sel, "E", {}); }

void TF_eDoc_Nativo::resolverNFSe(TQuery* sel) { AcaoLoteNFSe(*this, sel, "R", {}); }

void TF_eDoc_Nativo::gerenciaReenvioemailsNFSe(TQuery* sel) { NFSe().gerenciaReenvioemailsNFSe(sel); }
