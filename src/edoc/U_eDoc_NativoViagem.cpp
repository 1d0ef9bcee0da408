// TF_eDoc_Nativo: the trip tab (the trips' CT-e, or on the load screen the load's), and the
// neighbour tabs a load or trip brings along: its trip CT-e and its manifests.

#include "src/edoc/U_eDoc_Nativo.h"
#include "src/edoc/U_eDocCTeComum.h"
#include "src/edoc/U_eDocComum.h"
#include "platform/edoc_vendor/Componentes.h"
#include "src/edoc/U_eDocRomaneio.h"
#include "src/edoc/U_eDocViagem.h"
#include "src/edoc/U_eDoc_NativoComum.h"

// Sets up the trip list with its grid and buttons, and keeps the trip and manifest tabs in step
// with the row the user stands on. Scrolling the load list looks up that load's trip CT-e and
// manifests, while scrolling the trip list looks up manifests by trip only when the load tab is
// hidden. The last load and trip handled are remembered in fields, so landing on the same row
// again does no new lookup. Changing tabs then sets the shared buttons, print caption and
// operation modes for the document type shown. criarAbaViagem needs Q_Romaneio to exist already,
// because it attaches the load scroll handler to it.
void TF_eDoc_Nativo::criarAbaViagem() {
    Q_Viagem = new TQuery(this);
    Q_Viagem->SetName("Q_Viagem");
    Q_Viagem->DatabaseName = "Data_Base";
    Q_Viagem->SQL.SetText(edoc_viagem::SqlLista());
    // Edits to the rows, such as ticking SEL, stay in the local cache and reach the database only
    // if the updates are applied.
    Q_Viagem->CachedUpdates = true;
    Q_Viagem->AfterOpen = [](TDataSet* d) {
        // Formats are set after each open because fields created at run time are rebuilt then.
        // With Brazilian separators 1234.5 shows as 1.234,50 and zero as 0,00. A column absent
        // from the result is skipped.
        for (const char* campo : {"VALOR_PRESTACAO_SERVICO_TOTAL", "VALOR_TOTAL_CARGA"})
            if (TField* f = d->FindField(campo)) f->DisplayFormat = "#,0.00";
    };
    Q_Viagem->AfterScroll = [this](TDataSet* d) { Q_ViagemAfterScroll(d); };
    DS_Viagem = new TDataSource(this);
    DS_Viagem->SetName("DS_Viagem");
    DS_Viagem->SetDataSet(Q_Viagem);
    // CriaGrade also fills cxGridDBTViagem, which the next lines use, so it must run first.
    cxGridViagem = edoc_viagem::CriaGrade(this, TabSheetViagem, DS_Viagem, cxGridDBTViagem);
    auto* check = cxGridDBTViagem->GetColumnByFieldName("SEL")->PropertiesAs<TcxCheckBoxProperties>();
    // The tick goes to the dataset on the click itself, without waiting for the user to leave the
    // cell.
    check->ImmediatePost = true;
    check->OnEditValueChanged = [this](TObject* s) { cxGridDBTViagemSelPropertiesEditValueChanged(s); };
    btnAverbarSeguro = edoc_nativo::Cria<TButton>(this, TabSheetViagem, "btnAverbarSeguro", "Averbar Seguro");
    btnAverbarSeguro->OnClick = [this](TObject* s) { btnAverbarSeguroClick(s); };
    btnObservacoesViagem = edoc_nativo::Cria<TButton>(this, TabSheetViagem, "btnObservacoesViagem", "Observações");
    btnObservacoesViagem->OnClick = [this](TObject*) { observacoesCTe(); };
    btnDesfazerFaturamentoCTe =
        edoc_nativo::Cria<TButton>(this, TabSheetViagem, "btnDesfazerFaturamentoCTe", "Desfazer Manifestação");
    btnDesfazerFaturamentoCTe->OnClick = [this](TObject* s) { btnDesfazerFaturamentoCTeClick(s); };
    // the load list is made before: its scrolling loads the load's trip and manifests
    Q_Romaneio->AfterScroll = [this](TDataSet* d) { Q_RomaneioAfterScroll(d); };
}

void TF_eDoc_Nativo::btnDesfazerFaturamentoCTeClick(TObject*) { edoc_comum::DesfazerFaturamentoCTeDaTela(*this); }

void TF_eDoc_Nativo::observacoes() {
    TQuery* sel = selecionarNFe();
    edoc_comum::VerificaSelecaoObservacoes(sel);
    edoc_comum::AbreObservacoes(this, this, sel, false, Q_Observacoes, DS_Observacoes);
}

void TF_eDoc_Nativo::observacoesCTe() {
    TQuery* sel = selecionarCTe();
    edoc_comum::VerificaSelecaoObservacoesCTe(sel);
    edoc_comum::AbreObservacoes(this, this, sel, true, Q_Observacoes, DS_Observacoes);
}

TQuery* TF_eDoc_Nativo::listaCTe() { return edoc_cte::ListaCTe(*this); }

// Keeps the load number so that PageControl1Change can reopen the same list when the user comes
// back to the trip tab.
void TF_eDoc_Nativo::verificarCTeRomaneio(int sequencial_romaneio) {
    if (!edoc_viagem::RomaneioTemCTe(sequencial_romaneio)) return;
    v_sequencial_romaneio_viagem = sequencial_romaneio;
    edoc_viagem::AbreListaRomaneio(Q_Viagem, TabSheetViagem, sequencial_romaneio);
}

// Callers pass the key they have and 0 for the other: (load, 0) from the load list, (0, trip) from
// the trip list.
void TF_eDoc_Nativo::verificaViagemMDFe(int sequencial_romaneio, int id_cte_viagem) {
    if (edoc_viagem::ExisteMDFe(sequencial_romaneio, id_cte_viagem)) habilitaEdocViagem(sequencial_romaneio, id_cte_viagem);
}

void TF_eDoc_Nativo::Q_RomaneioAfterScroll(TDataSet* d) {
    // Code that walks the list with controls disabled passes through here without a lookup for
    // each row.
    if (d->IsEmpty() || d->ControlsDisabled()) return;
    const int romaneio = d->FieldByName("SEQUENCIAL_ROMANEIO")->AsInteger();
    if (romaneio == v_sequencial_romaneio_selecionado) return;
    // Stored before the lookups, so a scroll event they might cause on the same load stops at the
    // test above.
    v_sequencial_romaneio_selecionado = romaneio;
    verificarCTeRomaneio(romaneio);
    verificaViagemMDFe(romaneio, 0);
}

void TF_eDoc_Nativo::Q_ViagemAfterScroll(TDataSet* d) {
    // on the load screen the manifests follow the load, not the trip
    if (d->IsEmpty() || d->ControlsDisabled() || TabSheetRomaneio->TabVisible()) return;
    const int viagem = d->FieldByName("ID_CTE_VIAGEM")->AsInteger();
    if (viagem == v_sequencial_viagem_selecionada) return;
    v_sequencial_viagem_selecionada = viagem;
    verificaViagemMDFe(0, viagem);
}

void TF_eDoc_Nativo::PageControl1Change(TObject*) {
    btnInserirCondutor->SetVisible(false);
    TTabSheet* aba = PageControl1->ActivePage();
    // the selection bar serves the lists; the NF-e page shows one note in labels
    Panel4->SetVisible(aba != TabSheetNFe && aba != TabSheetDFe);
    auto botoes = [](std::initializer_list<TButton*> mostra, std::initializer_list<TButton*> esconde) {
        for (TButton* b : mostra) b->SetVisible(true);
        for (TButton* b : esconde) b->SetVisible(false);
    };
    // the reason box follows the component's operation mode; no status step on a tab change
    auto modo = [this](TspdComponente* c) {
        comboModo->SetItemIndex(0);
        GroupBoxMotivoContingencia->SetVisible(c->GetModoOperacao() != moNormal);
    };
    if (aba == TabSheetViagem) {
        // A nonzero number means the trips came from a load, so the list is read again for it;
        // with 0 the query stays as it was opened.
        if (v_sequencial_romaneio_viagem != 0) edoc_viagem::AbreListaRomaneio(Q_Viagem, TabSheetViagem, v_sequencial_romaneio_viagem);
        if (!Q_Viagem->Active() || Q_Viagem->IsEmpty()) return;
        botoes({btnDocumentos, btnPreview, btnExporta, btnInutiliza},
               {btnComprovante, btnTermoCompromisso, btnEncerra, BtnCertificados});
        LblDanfeDacte->SetCaption("DACTE");
        posicionarImpressao(273);
        abrirParametros(empresaAtual());
        carregarModosCTe();
        // Runs after the modes are loaded, since it selects the first item of comboModo.
        modo(spdCTe);
    } else if (aba == TabSheetRomaneio) {
        botoes({btnComprovante, btnDocumentos, btnTermoCompromisso, btnPreview, btnExporta, btnInutiliza},
               {btnEncerra, BtnCertificados});
        LblDanfeDacte->SetCaption("DANFE");
        posicionarImpressao(273);
        abrirParametros(empresaAtual());
        carregarModosNFe();
        modo(spdNFe);
    } else if (aba == TabSheetMDFe) {
        Q_MDFe->Close();
        Q_MDFe->Open();
        botoes({btnEncerra, btnExporta}, {btnInserirCondutor, btnComprovante, btnDocumentos, btnTermoCompromisso,
                                          btnPreview, btnInutiliza, BtnCertificados});
        LblDanfeDacte->SetCaption("DAMDFE");
        posicionarImpressao(350);
        // An empty manifest list still gets this tab's buttons and caption, but parameters,
        // reasons and modes are not loaded.
        if (Q_MDFe->IsEmpty()) return;
        abrirParametros(empresaAtual());
        carregarMotivosContingencia(edoc_nativo::Txt(Q_Parametros, "EDOC_MOTIVOS_CONTINGENCIA"));
        carregarModosMDFe();
        modo(spdMDFe);
    }
}

void TF_eDoc_Nativo::mostrarCargasDaNota(int id_nota_fiscal) {
    if (edoc_romaneio::CargasDaNota(id_nota_fiscal) == 0) return;
    Q_Romaneio->Close();
    Q_Romaneio->Open();
    if (Q_Romaneio->IsEmpty()) return;
    // Made visible before the lookups below, because Q_ViagemAfterScroll stands aside while this
    // tab shows and leaves the manifests to follow the load.
    TabSheetRomaneio->SetTabVisible(true);
    btnGerarBoleto->SetVisible(true);
    Q_Romaneio->First();
    v_sequencial_romaneio_selecionado = Q_Romaneio->FieldByName("SEQUENCIAL_ROMANEIO")->AsInteger();
    // Called directly, so the first load is looked up even when its number equals the one already
    // remembered, which the scroll handler would skip.
    verificarCTeRomaneio(v_sequencial_romaneio_selecionado);
    verificaViagemMDFe(v_sequencial_romaneio_selecionado, 0);
}

void TF_eDoc_Nativo::cxGridDBTViagemSelPropertiesEditValueChanged(TObject* Sender) {
    // Puts the tick into the row before the shared handler runs. The state test is needed because
    // Post raises an exception on a dataset that is only browsing.
    if (Q_Viagem->State() == dsEdit) Q_Viagem->Post();
    cxGridDBTCTeAvulsoSelPropertiesEditValueChanged(Sender);
}
