// TF_eDoc: the NFS-e tab (its list, selection, entry, send, resolve, status step, e-mail) over
// the NFS-e operations shared with the in-process screen.
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/cxGrid.h"
#include "src/core/Rotinas.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_eDoc.h"
#include "src/edoc/U_eDocNFSe.h"
#include "src/edoc/U_eDocTX2NFSe.h"

namespace {

std::string Txt(TDataSet* d, const char* campo) {
    TField* f = d->FindField(campo);
    return f && !f->IsNull() ? f->AsString() : std::string();
}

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

void TF_eDoc::criarAbaNFSe() {
    Q_NFSe = new TQuery(this);
    Q_NFSe->SetName("Q_NFSe");
    Q_NFSe->DatabaseName = "Data_Base";
    Q_NFSe->CachedUpdates = true;
    Q_NFSe->SQL.SetText(kSqlNFSe);
    Q_NFSe->AfterOpen = [](TDataSet* d) {
        if (TField* f = d->FindField("VALOR_TOTAL")) f->DisplayFormat = "#,0.00";
    };
    DS_NFSe = new TDataSource(this);
    DS_NFSe->SetName("DS_NFSe");
    DS_NFSe->SetDataSet(Q_NFSe);
    cxGridNFSe = new TcxGrid(this);
    cxGridNFSe->SetName("cxGridNFSe");
    cxGridNFSe->SetParent(TabSheetNFSe);
    cxGridNFSeDBTb = new TcxGridDBTableView(this);
    cxGridNFSeDBTb->SetName("cxGridNFSeDBTb");
    cxGridNFSe->Levels()->Add()->SetGridView(cxGridNFSeDBTb);
    cxGridNFSeDBTb->DataController()->SetDataSource(DS_NFSe);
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
        TcxGridDBColumn* c = cxGridNFSeDBTb->CreateColumn();
        c->DataBinding()->SetFieldName(campo);
        c->SetCaption(titulo);
        if (std::string(campo) == "ID_NOTA_FISCAL") c->SetVisible(false);
    }
}

bool TF_eDoc::abaNFSeAtiva() { return TabSheetNFSe->TabVisible() && PageControl1->ActivePage() == TabSheetNFSe; }

TQuery* TF_eDoc::selecionarNFSe() {
    LimpaClausulaIn(1);
    if (Q_NFSe->Active()) {
        TBookmark b = Q_NFSe->GetBookmark();
        for (Q_NFSe->First(); !Q_NFSe->Eof(); Q_NFSe->Next())
            if (Txt(Q_NFSe, "SEL") == "1") InsereClausulaIn(1, Q_NFSe->FieldByName("ID_NOTA_FISCAL")->Value());
        if (Q_NFSe->BookmarkValid(b)) Q_NFSe->GotoBookmark(b);
    }
    Q_NFeSelecionada->Close();
    Q_NFeSelecionada->Open();
    return Q_NFeSelecionada;
}

void TF_eDoc::remarcarSelecaoNFSe(TQuery* tratadas) {
    try {
        std::vector<double> ids;
        if (tratadas && tratadas->Active())
            for (tratadas->First(); !tratadas->Eof(); tratadas->Next())
                ids.push_back(tratadas->FieldByName("ID_NOTA_FISCAL")->AsFloat());
        Q_NFSe->Close();
        Q_NFSe->Open();
        for (Q_NFSe->First(); !Q_NFSe->Eof(); Q_NFSe->Next()) {
            const double id = Q_NFSe->FieldByName("ID_NOTA_FISCAL")->AsFloat();
            const bool tratada = std::find(ids.begin(), ids.end(), id) != ids.end();
            if (tratada != (Txt(Q_NFSe, "SEL") == "1")) {
                Q_NFSe->Edit();
                Q_NFSe->FieldByName("SEL")->SetAsInteger(tratada ? 1 : 0);
                Q_NFSe->Post();
            }
        }
        Q_NFSe->First();
    } catch (const std::exception& e) {
        exibirLog(e.what(), clBlack);
    }
}

std::string TF_eDoc::impressoraNFSe() {
    int utiliza = 0;
    std::string impressora;
    if (!TGeradorTX2NFSe::preferenciaImpressao(utiliza, impressora) || utiliza == 0) return std::string();
    if (utiliza == 1 && ComboBoxImpressoras->ItemIndex() <= 0) return std::string();
    return impressora;
}

TNFSeManagerEdoc TF_eDoc::NFSe() {
    TTelaNFSe t;
    t.dono = this;
    t.manager = &manager_;
    const bool parametros = Q_Parametros->Active() && !Q_Parametros->IsEmpty();
    t.cidade = parametros ? Txt(Q_Parametros, "CIDADE") : std::string();
    t.cnpj = SomenteNumeros(parametros ? Txt(Q_Parametros, "CNPJ") : std::string());
    t.impressora = impressoraNFSe();
    t.log = [this](const std::string& texto, TColor cor) { exibirLog(texto, cor); };
    t.limparLog = [this]() { limparLog(); };
    t.habilitarBotoes = [this](bool h, bool e) { habilitarBotoes(h, e); };
    t.processamento = [this](int id) { setarSituacaoNFeProcessamento(id); };
    t.digitacao = [this](int id) { setarSituacaoNFeDigitacao(id); };
    t.denegada = [this](int id) { setarSituacaoNFeDenegada(id); };
    t.autorizada = [this](const TRetornoManager& r) { setarSituacaoNFeAutorizada(r); };
    t.cancelada = [this](const std::string& k, const std::string& p, const std::string& d, int id) {
        setarSituacaoNFeCancelada(k, p, d, id);
    };
    t.remarcar = [this](TQuery* q) { remarcarSelecaoNFSe(q); };
    t.baixar = BaixaArquivo;
    return TNFSeManagerEdoc(std::move(t));
}

// ---------------------------------------------------------------- entry

void TF_eDoc::gerenciarNFSe(int lista) {
    for (int i = 0; i < PageControl1->PageCount(); ++i) PageControl1->Pages(i)->SetTabVisible(false);
    TabSheetNFSe->SetTabVisible(true);
    PageControl1->SetActivePage(TabSheetNFSe);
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
    setarParametrosEDoc(Variant());
    if (manager_.Configurado()) VerificaVencimentoCertificado("nfse");
    if (Q_Parametros->Active() && !Q_Parametros->IsEmpty())
        carregarMotivosContingencia(Txt(Q_Parametros, "EDOC_MOTIVOS_CONTINGENCIA"));
    Q_ParametrosVendas->Close();
    Q_ParametrosVendas->ParamByName("CODIGO_EMPRESA")->SetAsInteger(Q_NFSe->FieldByName("CODIGO_EMPRESA")->AsInteger());
    Q_ParametrosVendas->Open();
    const bool eletronica = !Q_ParametrosVendas->IsEmpty() && Q_ParametrosVendas->FieldByName("UTILIZA_NFE")->AsInteger() == 1;
    if (eletronica) {
        Panel1->SetVisible(true);
        Pnl_Impressao->SetVisible(false);
        SetHeight(600);
    } else {
        Panel1->SetVisible(false);
        Pnl_Impressao->SetVisible(true);
        SetHeight(607 - Panel1->Height());
    }
    ShowModal();
    configurarModoNFSe();
}

void TF_eDoc::configurarModoNFSe() {
    comboModo->Items()->Clear();
    comboModo->Items()->Add("Normal");
    comboModo->SetItemIndex(0);
}

// ---------------------------------------------------------------- actions

void TF_eDoc::atualizarStatusNFSe() {
    if (!btnAtualizaStatus->Enabled()) return;
    try {
        btnAtualizaStatus->SetEnabled(false);
        verificarCertificadoVencido("");
        lblAmbiente->SetCaption("Produção");
        comboModo->SetItemIndex(0);
        comboModo->SetEnabled(false);
        GroupBoxMotivoContingencia->SetVisible(false);
        lblSefaz->SetCaption("-");
        lblScan->SetCaption("-");
        TimerAtualizaStatus->SetEnabled(false);
    } catch (const std::exception& e) {
        throw Exception(e.what());
    }
}

void TF_eDoc::enviarNFSe(TQuery* sel) {
    try {
        if (!validarSelecaoNFe(sel, "E")) return;
        if (!sel->IsEmpty()) atualizarStatusNFSe();
        limparLog();
        NFSe().enviarLoteNFSe(sel);
        exibirLog("", clBlack);
        remarcarSelecaoNFSe(sel);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        exibirLog(e.what(), clRed);
    }
}

void TF_eDoc::resolverNFSe(TQuery* sel) {
    try {
        if (!validarSelecaoNFe(sel, "R")) return;
        if (!sel->IsEmpty()) atualizarStatusNFSe();
        limparLog();
        NFSe().resolverLoteNFSe(sel);
        exibirLog("", clBlack);
        remarcarSelecaoNFSe(sel);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        exibirLog(e.what(), clRed);
    }
}

void TF_eDoc::gerenciaReenvioemailsNFSe(TQuery* sel) { NFSe().gerenciaReenvioemailsNFSe(sel); }

TRetornoManager TF_eDoc::cancelarNFSeServico(int id_nota, TQuery* nota) {
    return NFSe().cancelarNFSe(id_nota, Txt(nota, "NUMERO_DOCUMENTO"), Txt(nota, "SERIE"));
}
