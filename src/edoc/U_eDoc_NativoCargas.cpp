// TF_eDoc_Nativo: the integration hooks around the NF-e send, cancellation and the undoing of a
// load's invoicing — trip monitoring, traceability, Supplier Pay, card payments, the retained
// ICMS-ST control and the reclassification webhook — run by the steps both managers share
// (U_eDocIntegracoes), on this screen's progress log and state setter.

#include <map>
#include <memory>

#include "platform/edoc_vendor/Componentes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Controles.h"
#include "src/edoc/U_eDocDocumentos.h"
#include "src/edoc/U_eDocIntegracoes.h"
#include "src/edoc/U_eDocRomaneio.h"
#include "src/edoc/U_eDoc_Nativo.h"
#include "src/edoc/U_eDoc_NativoComum.h"

using edoc_nativo::Txt;

// Builds the shared steps afresh on each call, wired to this form through callbacks. They hold a
// pointer to the form, so the object must not outlive it. The company is asked for when a step
// needs it, not fixed when the object is built.
TIntegracoesEdoc TF_eDoc_Nativo::integracoes() {
    TContextoIntegracaoEdoc c;
    c.log = [this](const std::string& t, TColor cor) { exibirLog(t, cor); };
    c.empresa = [this]() { return static_cast<double>(empresaAtual()); };
    c.processamento = [this](int id) { setarSituacaoNFeProcessamento(id); };
    return TIntegracoesEdoc(c);
}

// Reads the company's two integration switches and shows the monitoring button accordingly. Call
// it again whenever the company changes, since the members keep the last answer.
void TF_eDoc_Nativo::lerFlagsIntegracao(int empresa) {
    std::unique_ptr<TQuery, TComponentFree> q(new TQuery(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(
        "SELECT CASE WHEN NVL(utiliza_monitoramento_viagem, 0) = 1 AND layout_integracao = 'R' THEN 1 ELSE 0 END monitora, "
        "NVL(integra_safe_trace, 0) safe_trace FROM kodru_ven.parametros WHERE codigo_empresa = :codigo_empresa");
    q->ParamByName("codigo_empresa")->SetAsInteger(empresa);
    q->Open();
    // With no parameter row the test stops at IsEmpty, so both flags become false instead of
    // keeping the previous company's values.
    utilizaSistemaMonitoramento = !q->IsEmpty() && q->FieldByName("MONITORA")->AsInteger() == 1;
    utilizaIntegracaoSafeTrace = !q->IsEmpty() && q->FieldByName("SAFE_TRACE")->AsInteger() == 1;
    BtnMonitoramento->SetVisible(utilizaSistemaMonitoramento);
}

void TF_eDoc_Nativo::EnviaMonitoramentoRomaneios() { integracoes().enviarXMLMonitoramento(); }
void TF_eDoc_Nativo::CancelaMonitoramentoRomaneios() { integracoes().cancelarMonitoramento(); }
void TF_eDoc_Nativo::EnviaRomaneiosSafeTrace() { integracoes().enviarXMLSafeTrace(); }

void TF_eDoc_Nativo::BtnMonitoramentoClick(TObject*) {
    // The handler can also be called from code, where a disabled button does not block it, so the
    // state is tested here before the user is asked.
    if (!BtnMonitoramento->Enabled()) return;
    if (MessageDlg("Confirma o envio do XML Viagem para Monitoramento?", mtConfirmation, {mbYes, mbNo}) != mrYes) return;
    selecionarNFe();
    EnviaMonitoramentoRomaneios();
}

void TF_eDoc_Nativo::SupplierPayRevalidaPreAutorizacoes() { integracoes().validarPreAutorizacaoSupplierPay(); }
void TF_eDoc_Nativo::SupplierPayEnviaFaturamento() { integracoes().enviarFaturamentoSupplierPay(); }
void TF_eDoc_Nativo::SupplierPaySolicitaBoletos() { integracoes().solicitarBoletosSupplierPay(); }
void TF_eDoc_Nativo::SupplierPayCancelaFaturamento(double id_nota_fiscal) {
    integracoes().cancelarSupplierPay(static_cast<int>(id_nota_fiscal));
}
void TF_eDoc_Nativo::consultarPagamentoCartao() { integracoes().consultarPagamentoCartao(); }
void TF_eDoc_Nativo::capturarTransacaoCartao() { integracoes().capturarTransacaoCartao(); }

void TF_eDoc_Nativo::RecalculaICMSSTRetido(const std::string& sequencial_nota_saida) {
    double nota = 0;
    // Text that is not a number is ignored without a message, so a blank sequence recalculates
    // nothing.
    if (TryStrToFloat(sequencial_nota_saida, nota)) TIntegracoesEdoc::recalcularUnidadesIcmsStRetido(nota);
}

void TF_eDoc_Nativo::ExcluiControleICMSSTRetido(double sequencial_nota_saida) {
    TIntegracoesEdoc::excluirControleICMSSTRetido(sequencial_nota_saida);
}

void TF_eDoc_Nativo::EnviaReclassificacaoWebhook(const std::string& AId_Reclassificacao, const std::string& AOperacao) {
    TIntegracoesEdoc::enviarReclassificacaoWebhook(AId_Reclassificacao, AOperacao);
}

// Runs before the transmission and only for loads: with the load tab hidden, neither the Supplier
// Pay check nor the card query takes place.
void TF_eDoc_Nativo::integracoesAntesEnvioNFe() {
    if (!TabSheetRomaneio->TabVisible()) return;
    SupplierPayRevalidaPreAutorizacoes();
    consultarPagamentoCartao();
}

// Counterpart of integracoesAntesEnvioNFe, under the same tab condition. The order matters: the
// invoicing is reported to Supplier Pay before its boletos are requested, and the card capture
// comes last.
void TF_eDoc_Nativo::integracoesAposEnvioNFe() {
    if (TabSheetRomaneio->TabVisible()) {
        SupplierPayEnviaFaturamento();
        SupplierPaySolicitaBoletos();
        capturarTransacaoCartao();
    }
}

void TF_eDoc_Nativo::integracoesMonitoramentoNFe() {
    // The switches are read again for the current company, because the members may still hold
    // those of the company the screen was opened with.
    lerFlagsIntegracao(empresaAtual());
    integracoes().monitoramentoAposEnvioNFe(utilizaSistemaMonitoramento, utilizaIntegracaoSafeTrace);
}

// ---------------------------------------------------------------- load tab

void TF_eDoc_Nativo::criarAbaRomaneio() {
    Q_Romaneio = new TQuery(this);
    Q_Romaneio->SetName("Q_Romaneio");
    Q_Romaneio->DatabaseName = "Data_Base";
    Q_Romaneio->SQL.SetText(edoc_romaneio::SqlLista(true));
    Q_Romaneio->CachedUpdates = true;
    // The formats are applied at each opening, once the fields exist. FindField gives null for a
    // column the query lacks, where FieldByName would raise an error.
    Q_Romaneio->AfterOpen = [](TDataSet* d) {
        if (TField* f = d->FindField("VALOR_TOTAL")) f->DisplayFormat = "#,0.00";
        if (TField* f = d->FindField("PESO_BRUTO")) f->DisplayFormat = "#,0.000";
    };
    DS_Romaneio = new TDataSource(this);
    DS_Romaneio->SetName("DS_Romaneio");
    DS_Romaneio->SetDataSet(Q_Romaneio);
    // CriaGrade also fills DBTVRomaneio, so the style handler below can be attached only after
    // this call.
    cxGridRomaneio = edoc_romaneio::CriaGrade(this, TabSheetRomaneio, DS_Romaneio, true, DBTVRomaneio);
    estiloBoletosPendentes_ = new TcxStyle(this);
    estiloBoletosPendentes_->TextColor = clRed;
    DBTVRomaneio->Styles.OnGetContentStyle = [this](TcxGridTableView*, TcxCustomGridRecord* r, TcxGridColumn* c,
                                                    TcxStyle*& estilo) { DBTVRomaneioCustomDrawCell(r, c, estilo); };
    btnDesfazer = edoc_nativo::Cria<TButton>(this, TabSheetRomaneio, "btnDesfazer", "Desfazer Faturamento");
    btnExportaRomaneioExcel = edoc_nativo::Cria<TButton>(this, Panel4, "btnExportaRomaneioExcel");
    btnExportaRomaneioExcel->SetHint("Exportar para Excel");
    // Hidden until gerenciarRomaneio shows it; gerenciarOrdemCompra hides it again, as it exports
    // only the load grid.
    btnExportaRomaneioExcel->SetVisible(false);
    btnDesfazer->OnClick = [this](TObject* s) { btnDesfazerClick(s); };
    btnObservacoesRomaneio = edoc_nativo::Cria<TButton>(this, TabSheetRomaneio, "btnObservacoesRomaneio", "Observações");
    btnObservacoesRomaneio->OnClick = [this](TObject*) { observacoes(); };
    btnExportaRomaneioExcel->OnClick = [this](TObject* s) { btnExportaRomaneioExcelClick(s); };
    btnGerarBoleto->OnClick = [this](TObject* s) { btnGerarBoletoClick(s); };
}

// Both tests are needed: a tab can be available while another page is the one in front.
bool TF_eDoc_Nativo::abaRomaneioAtiva() {
    return TabSheetRomaneio->TabVisible() && PageControl1->ActivePage() == TabSheetRomaneio;
}

// Paints the pending-boleto count red when it is above zero: 2 turns red, while 0 or an empty
// value leaves the style as received. Cells of other columns leave at the first line.
void TF_eDoc_Nativo::DBTVRomaneioCustomDrawCell(TcxCustomGridRecord* r, TcxGridColumn* c, TcxStyle*& estilo) {
    if (!r || !c || c->DataBinding()->FieldName() != "QUANTIDADE_BOLETOS_PENDENTES") return;
    // The value is read by column position, and a column not found gives a negative index. An
    // empty Variant then stands in, so the record is not read out of range.
    const int i = edoc_romaneio::IndiceColuna(DBTVRomaneio, "QUANTIDADE_BOLETOS_PENDENTES");
    const Variant v = i < 0 ? Variant() : r->Values(i);
    if (!v.IsNullOrEmpty() && v.AsFloat() > 0) estilo = estiloBoletosPendentes_;
}

// Opens the load tab, sets the screen up from the first load's company and shows it modally. With
// no loads it returns before the window opens, since the company, the parameters and the trip all
// come from that first row.
void TF_eDoc_Nativo::gerenciarRomaneio() {
    // the screen's lists stay open: only the key list of the loads is cleared
    const edoc_romaneio::TListaCargasDaTela final_;
    mostrarSomente(TabSheetRomaneio);
    btnExportaRomaneioExcel->SetVisible(true);
    btnComprovante->SetVisible(true);
    btnGerarBoleto->SetVisible(true);
    Q_Romaneio->Close();
    Q_Romaneio->Open();
    Panel4->SetVisible(true);
    if (Q_Romaneio->IsEmpty()) return;
    const int empresa = Q_Romaneio->FieldByName("CODIGO_EMPRESA")->AsInteger();
    // The company's switches and parameters are loaded before the emission mode is applied and the
    // window laid out.
    lerFlagsIntegracao(empresa);
    abrirParametros(empresa);
    if (aplicarModoEmissaoNFe()) {
        // in the manager layout the component steps follow the contingency reasons
        componenteSteps(spdNFe, nullptr, nullptr);
        SetHeight(600);
    } else {
        // The height gives up the space of Panel1 in this layout: with a panel 41 high the window
        // becomes 566.
        SetHeight(607 - Panel1->Height());
    }
    posicionarImpressao(273);
    Q_Romaneio->First();
    // the first load's trip CT-e and manifests, each tab shown only when it finds rows
    v_sequencial_romaneio_selecionado = Q_Romaneio->FieldByName("SEQUENCIAL_ROMANEIO")->AsInteger();
    // Both use the first load's sequence, stored in the member just above, and must run before
    // ShowModal, which does not return until the window closes.
    verificarCTeRomaneio(v_sequencial_romaneio_selecionado);
    verificaViagemMDFe(v_sequencial_romaneio_selecionado, 0);
    ShowModal();
}

// Hands the shared undo routine what it needs from this screen. The callbacks are evaluated when
// the routine calls them, so it gets the selection and the count of that moment, not those of the
// click.
void TF_eDoc_Nativo::btnDesfazerClick(TObject*) {
    edoc_romaneio::TContextoDesfazerRomaneio c;
    c.selecionar = [this] { return selecionarNFe(); };
    c.listaAtual = [this] { return Q_Romaneio; };
    c.romaneio = Q_Romaneio;
    c.reentregasSelecionadas = [this] { return V_QtdeReentradaSelecionado; };
    c.habilitar = [this](bool a, bool b) { habilitarBotoes(a, b); };
    c.remarcar = [this](TQuery* q) { remarcarSelecaoNFe(q); };
    // A per-row refusal test supplied by the load module, so the rule for which loads may not be
    // undone stays there.
    c.recusaLinha = edoc_romaneio::RecusaRemessaContaOrdemFechada;
    edoc_romaneio::DesfazerFaturamento(c);
}

void TF_eDoc_Nativo::btnExportaRomaneioExcelClick(TObject*) {
    // The Active test comes first so that a click before the list has been opened does nothing.
    if (Q_Romaneio->Active() && !Q_Romaneio->IsEmpty()) ExportaGrid(cxGridRomaneio);
}

void TF_eDoc_Nativo::EnviarEmailTransportadora(TQuery* sel) {
    // the stored XML and the DANFE of each note of the notice, by access key
    std::map<std::string, std::string> xmls;
    // Indexed by key because the notice asks for its notes by access key. If a key appears twice
    // in the selection, the last row's XML is kept.
    for (sel->First(); !sel->Eof(); sel->Next()) xmls[Txt(sel, "CHAVE_ACESSO")] = Txt(sel, "ARQUIVO_NFE");
    // Called back with the notice's id and its keys. It captures the map by reference, so it is
    // valid only while this method is running, which covers the call at the end.
    auto anexos = [&](const Variant& id, const std::vector<std::string>& chaves) {
        for (const std::string& chave : chaves) {
            // a note of the load that is not in the list is skipped
            auto it = xmls.find(chave);
            if (it == xmls.end()) continue;
            const std::string& xml = it->second;
            const std::string arquivoXml = GetNomeDiretorioTemp() + chave + ".xml", pdf = GetNomeDiretorioTemp() + chave + ".pdf";
            TStringList linhas;
            linhas.SetText(xml);
            // Both files go to the temporary folder under the access key, so notes do not
            // overwrite one another, and each must exist before it is attached.
            linhas.SaveToFile(arquivoXml, TEncoding::UTF8);
            spdNFe->ExportarDanfe("1", xml, false, pdf, 1, Caminho_RTM);
            edoc_romaneio::AnexaNotificacao(id, arquivoXml, chave + ".xml");
            edoc_romaneio::AnexaNotificacao(id, pdf, chave + ".pdf");
        }
    };
    edoc_romaneio::EnviarEmailTransportadora(sel, [this](const std::string& t, TColor c) { exibirLog(t, c); }, anexos);
}

// Sends the carrier's e-mail first and the dispatch file next, both from the same selection; an
// exception in the first keeps the second from running.
void TF_eDoc_Nativo::avisosRomaneio(TQuery* sel) {
    EnviarEmailTransportadora(sel);
    enviarArquivoExpedicao(sel);
}

// True means that something is still missing: the load has at least one note whose order category
// demands the acquirer's key and that does not yet meet the conditions in the query. A query error
// is logged and gives false.
bool TF_eDoc_Nativo::validarChaveAdquirenteRomaneio(int sequencial_romaneio) {
    try {
        edoc_nativo::QueryPtr q = edoc_nativo::Consulta(
            "SELECT COUNT(*) FROM kodru_mat.nota_saida s, kodru_ven.pedido p, kodru_ven.categoria_pedido c, "
            "kodru_ven.romaneio r WHERE s.sequencial_romaneio = :sequencial_romaneio "
            "AND p.sequencial_pedido = s.sequencial_pedido AND NVL(p.situacao, ' ') NOT IN ('C', 'R') "
            "AND c.sequencial_categoria_pedido = p.sequencial_categoria_pedido "
            "AND NVL(c.exigir_chave_adiquirente_roman, 0) = 1 AND r.sequencial_romaneio = s.sequencial_romaneio "
            "AND (r.data_fechamento_remessa IS NULL OR NOT EXISTS (SELECT 1 FROM kodru_ven.nota_venda_adquirente a "
            "  WHERE a.sequencial_romaneio = s.sequencial_romaneio AND a.sequencial_pedido = p.sequencial_pedido "
            "  AND a.chave_acesso_nota_venda IS NOT NULL))");
        q->ParamByName("sequencial_romaneio")->SetAsInteger(sequencial_romaneio);
        q->Open();
        return q->Fields.Fields(0)->AsInteger() > 0;
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        exibirLog(TraduzMensagemErro(e.what()), clRed);
        return false;
    }
}

// Issues the missing boletos of the selected notes. It works from the load tab or the NF-e tab,
// asks for an authorised selection with at least one pending boleto, and marks the selection again
// at the end, even when the generation fails.
void TF_eDoc_Nativo::btnGerarBoletoClick(TObject*) {
    if (!TabSheetRomaneio->TabVisible() && !TabSheetNFe->TabVisible()) return;
    TQuery* sel = selecionarNFe();
    // the manager-service screen's check of an authorised selection
    if (!TF_eDoc::verificaSelecaoAutorizada(sel)) return;
    bool pendentes = false;
    // Stops at the first row with a pending boleto, since one is enough. This moves the cursor, so
    // the code that follows must position the query itself.
    for (sel->First(); !sel->Eof() && !pendentes; sel->Next())
        pendentes = sel->FieldByName("QUANTIDADE_BOLETOS_PENDENTES")->AsInteger() > 0;
    if (!pendentes) {
        edoc_nativo::Aviso("Operação permitida somente para notas que possuem Boletos Pendentes!");
        // Raises the silent abort after the warning. It lies outside the try below, so the marking
        // of the selection at the end is skipped too.
        Abort();
    }
    exibirLog("", clBlack);
    try {
        GerarBoletosNota(sel);
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        exibirLog("Erro Geração de Boleto: " + std::string(e.what()), clRed);
    }
    remarcarSelecaoNFe(selecionarNFe());
}

// One run for the whole selection, by the remittance type of the titles' default account: the
// boleto service, or the issuing form for the boletos still missing.
void TF_eDoc_Nativo::GerarBoletosNota(TQuery* notas) {
    // Reopened so that the notes are read as they now stand in the database, not as they were when
    // the user selected them.
    notas->Close();
    notas->Open();
    const std::string tipo = TipoRemessaContaPadrao();
    // These three types go to the boleto service, and the key list below is not touched. Of the
    // remaining types only "SM" continues; any other ends without a message.
    if (tipo == "PM" || tipo == "PA" || tipo == "PG") {
        GeraBoletosPlugBoleto();
        return;
    }
    if (tipo != "SM" || notas->IsEmpty()) return;
    notas->First();
    const int empresa = notas->FieldByName("CODIGO_EMPRESA")->AsInteger();
    // Declared before the first key is inserted, so that lists 7, 8 and 9 are emptied on each
    // later exit, whether by return or by exception, and no keys remain for the next operation
    // that uses them.
    struct Limpa {
        ~Limpa() {
            for (int l : {7, 8, 9}) LimpaClausulaIn(l);
        }
    } limpa;
    LimpaClausulaIn(7);
    for (notas->First(); !notas->Eof(); notas->Next())
        if (Txt(notas, "SITUACAO").rfind("A", 0) == 0) InsereClausulaIn(7, notas->FieldByName("ID_NOTA_FISCAL")->Value());
    notas->First();
    const TDocumentosFinanceiros docs = SeparaDocumentosFinanceiros();
    // Without boletos among the financial documents, or when the approval check refuses, the
    // method ends before the generator is looked up.
    if (!docs.Boletos || !VerificarHomologacaoBoletos()) return;
    const TBoletosEdoc& b = BoletosEdoc();
    // Gerar is a hook that an installation may leave unset. Testing it first gives the user a
    // clear message instead of a failed call.
    if (!b.Gerar) throw Exception("A geração de boletos não está disponível nesta instalação.");
    TGeracaoBoletoEdoc g;
    g.Empresa = empresa;
    g.EnviaBoletoApenasSeNaoExistir = true;
    exibirLog("Iniciando geração e envio dos Boletos...", clBlack);
    if (b.Gerar(g))
        exibirLog("Geração dos Boletos Concluída...", clGreen);
    else
        exibirLog("Falha no Envio dos Boletos!", clRed);
}

// ---------------------------------------------------------------- purchase-order tab

void TF_eDoc_Nativo::criarAbaOrdemCompra() {
    Q_OrdemCompra = new TQuery(this);
    Q_OrdemCompra->SetName("Q_OrdemCompra");
    Q_OrdemCompra->DatabaseName = "Data_Base";
    Q_OrdemCompra->SQL.SetText(edoc_romaneio::SqlOrdemCompra(true));
    Q_OrdemCompra->CachedUpdates = true;
    Q_OrdemCompra->AfterOpen = [](TDataSet* d) {
        if (TField* f = d->FindField("VALOR_TOTAL")) f->DisplayFormat = "#,0.00";
    };
    DS_OrdemCompra = new TDataSource(this);
    DS_OrdemCompra->SetName("DS_OrdemCompra");
    DS_OrdemCompra->SetDataSet(Q_OrdemCompra);
    cxGridOrdemCompra = edoc_romaneio::CriaGradeOrdemCompra(this, TabSheetOrdemCompra, DS_OrdemCompra, DBTVOrdemCompra);
    btnObservacoesCompraGado =
        edoc_nativo::Cria<TButton>(this, TabSheetOrdemCompra, "btnObservacoesCompraGado", "Observações");
    btnObservacoesCompraGado->OnClick = [this](TObject*) { observacoes(); };
}

bool TF_eDoc_Nativo::abaOrdemCompraAtiva() {
    return TabSheetOrdemCompra->TabVisible() && PageControl1->ActivePage() == TabSheetOrdemCompra;
}

// Shows the electronic documents of one purchase order. It hides the load-only buttons, runs the
// query for the given id, prepares parameters, component and certificate for the company of the
// first row, and keeps the window modal until it is closed.
void TF_eDoc_Nativo::gerenciarOrdemCompra(int id_ordem_compra) {
    mostrarSomente(TabSheetOrdemCompra);
    btnExportaRomaneioExcel->SetVisible(false);
    btnComprovante->SetVisible(false);
    DBTVOrdemCompra->GetColumnByFieldName("ID_NOTA_FISCAL")->SetVisible(false);
    Q_OrdemCompra->Close();
    // Set between Close and Open, so the list is fetched for this order and not for the one shown
    // before.
    Q_OrdemCompra->ParamByName("id_ordem_compra_gado")->SetAsInteger(id_ordem_compra);
    Q_OrdemCompra->Open();
    // Cleared before the empty-list return, so answers from an earlier order are not left behind
    // when this one has no documents.
    V_ValidaSigSifApuracaoFechamentoAbate = false;
    V_ExistGuiaRecolhimento = false;
    Panel4->SetVisible(true);
    if (Q_OrdemCompra->IsEmpty()) {
        edoc_nativo::Aviso("Nenhum documento eletrônico (Próprio) a ser gerenciado");
        return;
    }
    Q_OrdemCompra->First();
    const int empresa = Q_OrdemCompra->FieldByName("CODIGO_EMPRESA")->AsInteger();
    abrirParametros(empresa);
    componenteSteps(spdNFe, nullptr, nullptr);
    VerificaVencimentoCertificado("nfe");
    // Reads Q_Parametros, so it must come after abrirParametros has loaded the company's row.
    carregarMotivosContingencia(Txt(Q_Parametros, "EDOC_MOTIVOS_CONTINGENCIA"));
    // Both answers are taken once, before the window opens, and hold while it is shown; a
    // slaughter settlement or collection guide changed meanwhile is noticed only at the next
    // opening.
    V_ValidaSigSifApuracaoFechamentoAbate = TIntegracoesEdoc::acertoAbateFechado(id_ordem_compra);
    V_ExistGuiaRecolhimento = TIntegracoesEdoc::existeGuiaRecolhimento(id_ordem_compra, empresa);
    posicionarImpressao(273);
    ShowModal();
    // ShowModal returns when the window closes. The two flags belong to this order only and are
    // cleared so that the form's next use, perhaps for loads, does not inherit them.
    V_ValidaSigSifApuracaoFechamentoAbate = false;
    V_ExistGuiaRecolhimento = false;
}
