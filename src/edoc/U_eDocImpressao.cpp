// TF_eDoc: printing and preview of NF-e through the manager service (the service prints on its
// printers, or gives the address of a PDF that the screen downloads, merges and opens or
// prints), the conference copy of notes not yet authorised, the taxable-unit switch of the
// DANFE and the user's printer preference.
#include <fstream>
#include <functional>
#include <memory>

#include "platform/net/Http.h"
#include "platform/os/Files.h"
#include "platform/os/Folders.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Sistema.h"
#include "src/edoc/U_eDoc.h"
#include "src/edoc/U_eDocImpressaoConferencia.h"
#include "src/edoc/U_eDocImpressaoConferenciaCTe.h"
#include "src/edoc/U_eDocImpressaoConferenciaNFSe.h"
#include "src/edoc/U_eDocCanhotosPendentes.h"
#include "src/edoc/U_eDocValePallet.h"
#include "src/edoc/U_eDocVoucher.h"
#include "src/edoc/U_eDocImpressaoFormulario.h"
#include "src/core/U_Consulta.h"

namespace {

using vs::dados::QueryPtr;

using vs::dados::Consulta;

void Aviso(const std::string& texto) { MessageDlg(texto, mtWarning, {mbOK}); }

using vs::dados::Txt;

int Int(TDataSet* d, const char* campo) {
    TField* f = d->FindField(campo);
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

std::string Agora() { return FormatDateTime("ddmmyyyyhhnnss", Now()); }

void Junta(std::string& lista, const std::string& numero) { lista += (lista.empty() ? "" : ", ") + numero; }

using edoc_comum::ImpressaoNFSe;

const std::string kRecusados = " não serão impressos pois não se encontram Autorizados, Cancelados ou Denegados!";

void MensagemFinal(const std::string& recusados, bool impresso) {
    if (!impresso)
        Aviso("Os Documentos " + recusados + kRecusados);
    else if (!recusados.empty())
        Aviso("Os Documentos " + recusados + kRecusados + "\rOS outros Documentos Selecionados foram impressos!");
    else
        MessageDlg("Documentos impressos na impressora padrão!", mtInformation, {mbOK});
}

// CT-e and MDF-e printing: each selected document the service may print (situation in
// `impressas`, or not issued normally) goes to the service; the others are listed at the end.
void ImprimeSelecionados(TClienteManagerEdoc& manager, TQuery* sel, const char* campoSituacao, const std::string& impressas,
                         const char* campoNumero, const std::function<std::string(const std::string&)>& caminho) {
    if (sel->IsEmpty()) {
        Aviso("Nenhum Documento Selecionado para ser Impresso!");
        return;
    }
    std::string recusados;
    bool impresso = false;
    for (sel->First(); !sel->Eof(); sel->Next()) {
        const std::string s = Txt(sel, campoSituacao);
        if ((s.size() != 1 || impressas.find(s) == std::string::npos) && Int(sel, "FORMA_EMISSAO") == 1) {
            Junta(recusados, Txt(sel, campoNumero));
            continue;
        }
        manager.validaException(manager.Get(caminho(TClienteManagerEdoc::Codifica(Txt(sel, "CHAVE_ACESSO")))));
        impresso = true;
    }
    MensagemFinal(recusados, impresso);
}

}  // namespace

std::function<void(const std::string&, const std::string&)> TF_eDoc::BaixaArquivo = edoc_comum::BaixaDocumento;

void TF_eDoc::criarComponentesImpressao() {
    Q_UsuarioPreferencias = new TQuery(this);
    Q_UsuarioPreferencias->SetName("Q_UsuarioPreferencias");
    Q_UsuarioPreferencias->DatabaseName = "Data_Base";
    Q_UsuarioPreferencias->SQL.SetText(
        "SELECT id_usuario_preferencias, utiliza_impressao_edoc, impressora, id_entidade "
        "FROM kodru.usuario_preferencias WHERE id_entidade  = :id_entidade");
    ConferenciaNFe = new TConferenciaNFe(this);
    ConferenciaNFSe = new TConferenciaNFSe(this, *ConferenciaNFe);
    VoucherDevolucao = new TVoucherDevolucao(this);
    CanhotosPendentes = new TCanhotosPendentes(this);
    ValePalletNFe = new TValePalletNFe(this);
    CheckUtilizaImpressaoEdoc->OnClick = [this](TObject* s) { CheckUtilizaImpressaoEdocClick(s); };
    ComboBoxImpressoras->OnCloseUp = [this](TObject* s) { ComboBoxImpressorasCloseUp(s); };
    btnPreview->OnClick = [this](TObject*) { previewFacade(); };
    btnDocumentos->OnClick = [this](TObject* s) { btnDocumentosClick(s); };
    BtnCertificados->OnClick = [this](TObject* s) { BtnCertificadosClick(s); };
    btnTermoCompromisso->OnClick = [this](TObject* s) { btnTermoCompromissoClick(s); };
    btnComprovante->OnClick = [this](TObject* s) { btnComprovanteClick(s); };
    criarPainelImpressao();
    btnComprovantePy->OnClick = [this](TObject* s) { btnComprovanteClick(s); };
    ImpressaoFormulario->AtribuiPropriedadesImpressora = [this] { AtribuiPropriedadesImpressora(); };
}

std::string TF_eDoc::impressoraEdoc() {
    if (!CheckUtilizaImpressaoEdoc->Checked() || ComboBoxImpressoras->ItemIndex() <= 0) return std::string();
    return TClienteManagerEdoc::CodificaEmail(ComboBoxImpressoras->Text());
}

void TF_eDoc::configurarImpressaoUnidadeTributada() {
    QueryPtr q = Consulta(
        "SELECT distinct 1 FROM kodru_nfe.nota_fiscal n, kodru_nfe.item_nota i "
        "WHERE i.id_nota_fiscal = n.id_nota_fiscal AND i.unidade_medida <> i.unidade_tributavel "
        "AND n.id_nota_fiscal IN (SELECT numero FROM kodru.clausula_in WHERE chave = 1)");
    q->Open();
    std::string valor = q->IsEmpty() ? "0" : "1";
    if (CodigoClienteInstalacao() == "XANDORIL") valor = "1";
    manager_.validaException(manager_.Get("/ManagerAPIWeb/nfe/modo?ImprimirUnidadeTributada=" + valor));
}

// ---------------------------------------------------------------- print

void TF_eDoc::imprimeFacade() {
    if (acaoDocumentoImportado("Imprimir")) return;
    habilitarBotoes(false, false);
    struct Religa {
        TF_eDoc* f;
        ~Religa() { f->habilitarBotoes(true, false); }
    } religa{this};
    if (abaMDFeAtiva()) return imprimirMDFe();
    if (contextoCTeAtivo()) return imprimirCTe();
    try {
        LimpaClausulaIn(5);
        TQuery* sel = selecionarNFe();
        if (sel->IsEmpty()) {
            Aviso("Nenhum Documento Selecionado para ser Impresso!");
            return;
        }
        configurarImpressaoUnidadeTributada();
        const bool nfse = PageControl1->ActivePage() == TabSheetNFSe;
        const std::string cidade = Q_Parametros->Active() ? Txt(Q_Parametros, "CIDADE") : std::string();
        sel->First();
        const bool pdf = Int(sel, "IMPRIME_DOCUMENTO_PDF") != 0;
        std::string recusados;
        bool impresso = false;
        TStringList arquivos;
        std::string ultimaSituacao;
        int ultimaTarja = 0;
        for (sel->First(); !sel->Eof(); sel->Next()) {
            const std::string situacao = Txt(sel, "SITUACAO"), numero = Txt(sel, "NUMERO_DOCUMENTO");
            const std::string chave = TClienteManagerEdoc::Codifica(Txt(sel, "CHAVE_ACESSO"));
            ultimaSituacao = situacao;
            ultimaTarja = Int(sel, "NFE_TARJA_CANCELADA");
            const bool conferencia = situacao != "A" && Int(sel, "FORMA_EMISSAO") == 1;
            const std::string rps = ImpressaoNFSe(cidade, sel);
            if (pdf) {
                if (conferencia) {
                    InsereClausulaIn(5, sel->FieldByName("ID_NOTA_FISCAL")->Value());
                } else if (nfse) {
                    const std::string arquivo = IncludeTrailingPathDelimiter(vs::os::TempFolder()) + numero + ".pdf";
                    BaixaArquivo(manager_.Get(rps + "&url=1"), arquivo);
                    arquivos.Add(arquivo);
                } else {
                    const std::string arquivo = IncludeTrailingPathDelimiter(vs::os::TempFolder()) + Txt(sel, "CHAVE_ACESSO") + ".pdf";
                    BaixaArquivo(manager_.Get("/ManagerAPIWeb/nfe/imprime?ChaveNota=" + chave + "&url=1&ModoImpressao=PDF"),
                                 arquivo);
                    arquivos.Add(arquivo);
                }
                continue;
            }
            if (conferencia) {
                if (situacao == "C" && Int(sel, "NFE_TARJA_CANCELADA") == 1) {
                    InsereClausulaIn(5, sel->FieldByName("ID_NOTA_FISCAL")->Value());
                    impresso = true;
                } else {
                    Junta(recusados, numero);
                }
                continue;
            }
            const std::string impressora = "&Impressora=" + impressoraEdoc() + "&ModoImpressao=Impressora&quantidade=1&Url=0";
            if (nfse)
                manager_.Get(rps + impressora);
            else
                manager_.Get("/ManagerAPIWeb/nfe/imprime?ChaveNota=" + chave + impressora);
            impresso = true;
        }
        if (pdf && arquivos.Count() > 0) {
            ImprimeArquivo(MesclaPDF(arquivos, "Danfe" + Agora() + ".pdf"));
            impresso = true;
        }
        MensagemFinal(recusados, impresso);
        // a cancelled note goes out as its conference copy, titled as cancelled
        edoc_comum::ImprimeNotaCancelada(*ConferenciaNFe, ultimaSituacao, ultimaTarja,
                                         [this](bool a, bool b) { habilitarBotoes(a, b); });
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        // The branch ends without a box; the reason stays in the progress log.
        exibirLog(e.what(), clRed);
    }
}

// ---------------------------------------------------------------- preview

// A reply holding EXCEPTION stops the loop with its error; the documents before it were printed.
void TF_eDoc::imprimirMDFe() {
    ImprimeSelecionados(manager_, selecionarMDFe(), "SITUACAO_MDFE", "EAC", "NUMERO_MDFE", [this](const std::string& chave) {
        return "/ManagerAPIWeb/mdfe/imprime?ChaveNota=" + chave + "&Impressora=" + impressoraEdoc() +
               "&ModoImpressao=Impressora&quantidade=1&Url=0";
    });
}

void TF_eDoc::imprimirCTe() {
    ImprimeSelecionados(manager_, selecionarCTe(), "SITUACAO", "AC", "NUMERO_DOCUMENTO", [](const std::string& chave) {
        return "/ManagerAPIWeb/cte/imprime?ChaveNota=" + chave + "&Url=2&Impressora=&ModoImpressao=impressora&quantidade=1";
    });
}

void TF_eDoc::previewFacade() {
    if (acaoDocumentoImportado("Visualizar")) return;
    try {
        if (abaMDFeAtiva()) previewMDFe();
        else if (contextoCTeAtivo()) previewCTe();
        else if (PageControl1->ActivePage() == TabSheetNFSe) visualizarNFSe();
        else visualizarDanfeNFe();
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        exibirLog(e.what(), clRed);
    }
}

// Authorised, cancelled and FS-DA CT-es come from the service; the others go to the conference
// lists (5, or 25 for a manual category).
void TF_eDoc::previewCTe() {
    edoc_comum::TVisualizacaoCTe v;
    v.conferencia = ConferenciaCTe;
    v.selecionar = [this] { return selecionarCTe(); };
    v.renderiza = [this](TQuery* sel) {
        const std::string chave = Txt(sel, "CHAVE_ACESSO");
        const std::string arquivo = IncludeTrailingPathDelimiter(vs::os::TempFolder()) + chave + ".pdf";
        BaixaArquivo(manager_.Get("/ManagerAPIWeb/cte/imprime?ChaveNota=" + TClienteManagerEdoc::Codifica(chave) + "&url=1"),
                     arquivo);
        return arquivo;
    };
    v.habilitar = [this](bool a, bool b) { habilitarBotoes(a, b); };
    edoc_comum::VisualizaCTe(v);
}

// The manager service renders the manifest; its PDF is downloaded.
void TF_eDoc::previewMDFe() {
    edoc_comum::TVisualizacaoMDFe v;
    v.selecionar = [this] { return selecionarMDFe(); };
    v.renderiza = [this](TQuery* sel) {
        const std::string chave = Txt(sel, "CHAVE_ACESSO");
        const std::string arquivo = IncludeTrailingPathDelimiter(vs::os::TempFolder()) + chave + ".pdf";
        const std::string r = manager_.Get("/ManagerAPIWeb/mdfe/imprime?ChaveNota=" + TClienteManagerEdoc::Codifica(chave) + "&Url=1");
        manager_.validaException(r);
        BaixaArquivo(r, arquivo);
        return arquivo;
    };
    v.habilitar = [this](bool a, bool b) { habilitarBotoes(a, b); };
    edoc_comum::VisualizaMDFe(v);
}

void TF_eDoc::visualizarDanfeNFe() {
    edoc_comum::TVisualizacaoNFe v;
    v.conferencia = ConferenciaNFe;
    v.selecionar = [this] { return selecionarNFe(); };
    v.preparar = [this] { configurarImpressaoUnidadeTributada(); };
    v.nfse = PageControl1->ActivePage() == TabSheetNFSe;
    // the manager service renders the note; its PDF is downloaded
    v.renderiza = [this, nfse = v.nfse](TQuery* sel) {
        const std::string cidade = Q_Parametros->Active() ? Txt(Q_Parametros, "CIDADE") : std::string();
        const std::string pasta = IncludeTrailingPathDelimiter(vs::os::TempFolder());
        if (nfse) {
            const std::string arquivo = pasta + Txt(sel, "NUMERO_DOCUMENTO") + ".pdf";
            BaixaArquivo(manager_.Get(ImpressaoNFSe(cidade, sel) + "&url=1"), arquivo);
            return arquivo;
        }
        const std::string arquivo = pasta + Txt(sel, "CHAVE_ACESSO") + ".pdf";
        BaixaArquivo(manager_.Get("/ManagerAPIWeb/nfe/imprime?ChaveNota=" + TClienteManagerEdoc::Codifica(Txt(sel, "CHAVE_ACESSO")) +
                                  "&url=1&ModoImpressao=PDF"),
                     arquivo);
        return arquivo;
    };
    v.log = [this](const std::string& t, TColor c) { exibirLog(t, c); };
    v.habilitar = [this](bool a, bool b) { habilitarBotoes(a, b); };
    edoc_comum::VisualizaDanfeNFe(v);
}

// Service notes not yet authorised go to their own conference copy; the others are fetched from
// the service by their RPS.
void TF_eDoc::visualizarNFSe() {
    habilitarBotoes(false, false);
    struct Religa {
        TF_eDoc* f;
        ~Religa() { f->habilitarBotoes(true, false); }
    } religa{this};
    edoc_comum::VisualizaNFSe(selecionarNFSe(), Q_Parametros->Active() ? Txt(Q_Parametros, "CIDADE") : std::string(),
                              vs::os::TempFolder(), manager_, BaixaArquivo,
                              [this](const std::string& t, TColor c) { exibirLog(t, c); }, *ConferenciaNFSe);
}

// ---------------------------------------------------------------- printer preference

void TF_eDoc::carregarImpressorasEdoc(const std::string& lista, const std::string& impressora) {
    ComboBoxImpressoras->Items()->Clear();
    std::string resto = lista;
    while (!Trim(resto).empty()) {
        const size_t p = resto.find(';');
        const std::string peca = Trim(resto.substr(0, p));
        if (!peca.empty()) ComboBoxImpressoras->Items()->Add(peca);
        resto = p == std::string::npos ? std::string() : resto.substr(p + 1);
    }
    int indice = ComboBoxImpressoras->Items()->Count() > 0 ? 0 : -1;
    for (int i = 0; i < ComboBoxImpressoras->Items()->Count(); ++i)
        if (ComboBoxImpressoras->Items()->Strings(i) == impressora) {
            indice = i;
            break;
        }
    ComboBoxImpressoras->SetItemIndex(indice);
}

void TF_eDoc::carregarPreferenciasImpressao() {
    ComboBoxImpressoras->Items()->Clear();
    const Variant entidade =
        BuscaValor("KODRU_RH.FUNCIONARIO", "ID_ENTIDADE", "UPPER(USERNAME)", "", AnsiUpperCase(Trim(UsuarioAtual())));
    vIdEntidadePreferencia = entidade.IsNullOrEmpty() ? 0 : entidade.AsFloat();
    Q_UsuarioPreferencias->Close();
    Q_UsuarioPreferencias->ParamByName("id_entidade")->SetAsFloat(vIdEntidadePreferencia);
    Q_UsuarioPreferencias->Open();
    vImpressoraPreferencia = Txt(Q_UsuarioPreferencias, "IMPRESSORA");
    const bool usa = !Q_UsuarioPreferencias->IsEmpty() && Int(Q_UsuarioPreferencias, "UTILIZA_IMPRESSAO_EDOC") == 1;
    // the box's click fills or hides the list; it runs again when the box was already set
    CheckUtilizaImpressaoEdoc->SetChecked(usa);
    CheckUtilizaImpressaoEdocClick(CheckUtilizaImpressaoEdoc);
}

void TF_eDoc::CheckUtilizaImpressaoEdocClick(TObject*) {
    if (CheckUtilizaImpressaoEdoc->Checked()) {
        ComboBoxImpressoras->SetVisible(true);
        carregarImpressorasEdoc(Q_Parametros->Active() ? Txt(Q_Parametros, "IMPRESSORAS_EDOC") : "", vImpressoraPreferencia);
    } else {
        ComboBoxImpressoras->Items()->Clear();
        ComboBoxImpressoras->SetVisible(false);
    }
}

void TF_eDoc::ComboBoxImpressorasCloseUp(TObject*) { vImpressoraPreferencia = ComboBoxImpressoras->Text(); }

void TF_eDoc::gravarPreferenciasImpressao() {
    if (!Q_UsuarioPreferencias->Active()) return;
    const bool usa = CheckUtilizaImpressaoEdoc->Checked();
    std::string impressora = vImpressoraPreferencia;
    if (usa && !ComboBoxImpressoras->Text().empty()) impressora = ComboBoxImpressoras->Text();
    if (!usa) impressora.clear();
    QueryPtr q;
    if (Q_UsuarioPreferencias->IsEmpty()) {
        q = Consulta("INSERT INTO kodru.usuario_preferencias (id_usuario_preferencias, utiliza_impressao_edoc, impressora, "
                     "id_entidade) VALUES (:id, :utiliza, :impressora, :id_entidade)");
        q->ParamByName("id")->SetAsFloat(ProximaSequencia("KODRU.SQ_USUARIO_PREFERENCIAS"));
    } else {
        q = Consulta("UPDATE kodru.usuario_preferencias SET utiliza_impressao_edoc = :utiliza, impressora = :impressora, "
                     "id_entidade = :id_entidade WHERE id_usuario_preferencias = :id");
        q->ParamByName("id")->SetValue(Q_UsuarioPreferencias->FieldByName("ID_USUARIO_PREFERENCIAS")->Value());
    }
    q->ParamByName("utiliza")->SetAsInteger(usa ? 1 : 0);
    q->ParamByName("impressora")->SetAsString(impressora);
    q->ParamByName("id_entidade")->SetAsFloat(vIdEntidadePreferencia);
    q->ExecSQL();
    Q_UsuarioPreferencias->Close();
}

void TF_eDoc::exibirAvisoComunicacao(bool exibir, const std::string& texto) {
    if (texto.size() > 99) {
        MemoMensagemFalhaComunicacao->Lines()->SetText(texto);
        MemoMensagemFalhaComunicacao->Font()->SetSize(8);
        MemoMensagemFalhaComunicacao->Font()->SetStyle({});
        MemoMensagemFalhaComunicacao->SetAlignment(taLeftJustify);
    } else {
        MemoMensagemFalhaComunicacao->Lines()->SetText("\r\n\r\n" + texto);
        MemoMensagemFalhaComunicacao->Font()->SetSize(12);
        MemoMensagemFalhaComunicacao->Font()->SetStyle({fsBold});
        MemoMensagemFalhaComunicacao->SetAlignment(taCenter);
    }
    pnlStatusComunicacaoManager->SetVisible(exibir);
    GroupBoxProgresso->SetVisible(!exibir);
    GroupBoxEdoc->SetVisible(!exibir);
    habilitarBotoes(!exibir, true);
}
