// The invoice editor's components, built as its form file held them: names, captions, hints,
// bindings and the wiring of their events.

#include "platform/ui/Menus.h"
#include "platform/ui/cxGrid.h"
#include "src/invoices/FechaNotaEntrada.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Colunas.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo_Comum.h"

namespace {

// Windows virtual-key code: F1 is 112, so F3 is 112 + 2.
constexpr Word kF3 = 114;

// Builds a component with its owner, parent and name, and returns it for the form's member. The
// caller names T, as no argument reveals it; a null parent leaves the component owned but placed
// nowhere.
template <class T>
T* Cria(TComponent* dono, TWinControl* pai, const std::string& nome, const std::string& legenda = {}) {
    T* c = NovoComponente<T>(dono, pai, nome);
    // Without a caption the call is skipped, so the control keeps the one NovoComponente left it
    // with.
    if (!legenda.empty()) c->SetCaption(legenda);
    return c;
}

// Builds a look-up or action button. The hint is switched on only when there is text for it, so a
// button without one shows no empty balloon.
TSpeedButton* Botao(TComponent* dono, TWinControl* pai, const std::string& nome, const std::string& dica = {}) {
    auto* b = NovoComponente<TSpeedButton>(dono, pai, nome);
    b->SetHint(dica);
    b->SetShowHint(!dica.empty());
    return b;
}

// F3 in the field clicks its look-up button when the button is enabled.
void F3Clica(TWinControl* campo, TSpeedButton* botao) {
    // Replaces any earlier OnKeyDown of the field. The button pointer is copied into the handler,
    // so the button must be created before this call; its OnClick may be set later, since it is
    // only needed when the key is pressed.
    campo->OnKeyDown = [botao](TObject*, Word& Key, TShiftState) {
        if (Key == kF3 && botao->Enabled()) botao->Click();
    };
}

}  // namespace

// Builds the header's components first and wires their events at the end, when every field and
// button the handlers capture exists. Parents come before their children because each child
// receives its parent's pointer. The fields get their data only in LigaCampos.
void TF_Nota_Entrada_Detalhe_Novo::MontaCabecalho() {
    // Makes a data-aware edit the Tab key can reach. It shows nothing until LigaCampos gives it a
    // source and a field.
    auto edit = [this](TWinControl* pai, const std::string& nome) {
        auto* e = NovoComponente<TDBEdit>(this, pai, nome);
        e->SetTabStop(true);
        return e;
    };
    // The same for date fields, which need their own component type.
    auto data = [this](TWinControl* pai, const std::string& nome) {
        auto* e = NovoComponente<TDBDateEdit>(this, pai, nome);
        e->SetTabStop(true);
        return e;
    };
    // ToolBar1 is not built by this method, so it must exist before the call.
    b_baixar = Botao(this, ToolBar1, "b_baixar", "Baixar Divergências");
    b_reabrir = Botao(this, ToolBar1, "b_reabrir", "Reabrir Divergências");

    Panel1 = Cria<TPanel>(this, this, "Panel1");
    Panel1->SetHeight(220);
    // The top is split in two: the left side holds the invoice's own fields, the right side the
    // documents and contracts linked to it.
    pnTopoEsquerdo = Cria<TPanel>(this, Panel1, "pnTopoEsquerdo");
    pnTopoDireito = Cria<TPanel>(this, Panel1, "pnTopoDireito");
    TPanel* l = pnTopoEsquerdo;

    Label1 = Cria<TLabel>(this, l, "Label1", "Fornecedor");
    DBEdit1 = edit(l, "DBEdit1");
    DBEdtCNPJPessoa = edit(l, "DBEdtCNPJPessoa");
    DBText1 = Cria<TDBText>(this, l, "DBText1");
    // The placeholders over the empty code and CNPJ: a browser draws them as those fields' own
    // hints (exibeCamposTransparentes), not as two more boxes beside them.
    edtCodTransparente = Cria<TEdit>(this, nullptr, "edtCodTransparente");
    // The text doubles as the prompt shown over the empty field.
    edtCodTransparente->SetText("Código");
    edtCNPJTransparente = Cria<TEdit>(this, nullptr, "edtCNPJTransparente");
    edtCNPJTransparente->SetText("CNPJ");
    // Look-up buttons are built next to their fields; the pairing itself is made further down, by
    // the click handler and F3Clica.
    b_fornecedor = Botao(this, l, "b_fornecedor");
    DBEdit28 = edit(l, "DBEdit28");
    b_categoria = Botao(this, l, "b_categoria");
    DBTextCategoria = Cria<TDBText>(this, l, "DBTextCategoria");
    DBEdit4 = edit(l, "DBEdit4");
    DBEdit2 = edit(l, "DBEdit2");
    DBEdit3 = edit(l, "DBEdit3");
    DBEdit25 = edit(l, "DBEdit25");
    Label29 = Cria<TLabel>(this, l, "Label29", "Nº Complemento");
    DBEdit30 = edit(l, "DBEdit30");
    DBDateEdit1 = data(l, "DBDateEdit1");
    dbDataEmissao = data(l, "dbDataEmissao");
    DBEdit5 = edit(l, "DBEdit5");
    b_empresa = Botao(this, l, "b_empresa");
    DBEdit31 = edit(l, "DBEdit31");
    b_moeda = Botao(this, l, "b_moeda");
    DBEdtModeloDocumento = edit(l, "DBEdtModeloDocumento");
    B_ModeloDocumento = Botao(this, l, "B_ModeloDocumento");
    DBEdit_ChaveAcessoNFe = edit(l, "DBEdit_ChaveAcessoNFe");
    // Holds the access key's two SEFAZ buttons, the result text and the two result buttons, so
    // they can be shown or hidden as one.
    PnConsultaChaveAcesso = Cria<TPanel>(this, l, "PnConsultaChaveAcesso");
    SBConsultaSEFAZ = Botao(this, PnConsultaChaveAcesso, "SBConsultaSEFAZ", "Consultar situação da Nota na SEFAZ.");
    SBSinconizaSEFAZ = Botao(this, PnConsultaChaveAcesso, "SBSinconizaSEFAZ", "Sincronizar com SEFAZ.");
    LblResultadoSefaz = Cria<TLabel>(this, PnConsultaChaveAcesso, "LblResultadoSefaz");
    SBResultadoSefazOk = Botao(this, PnConsultaChaveAcesso, "SBResultadoSefazOk");
    // Both result buttons start hidden, so that no outcome appears before a check has been made.
    SBResultadoSefazOk->SetVisible(false);
    SBResultadoSefazErro = Botao(this, PnConsultaChaveAcesso, "SBResultadoSefazErro");
    SBResultadoSefazErro->SetVisible(false);
    // Not visual, so it has no parent. The interval is in milliseconds, six seconds, and the timer
    // is created stopped: TimerSefazTimer runs only after other code enables it.
    TimerSefaz = NovoComponente<TTimer>(this, nullptr, "TimerSefaz");
    TimerSefaz->SetInterval(6000);
    TimerSefaz->SetEnabled(false);
    // The number and series of the origin invoice share this panel, so both can be shown or hidden
    // in one step.
    Panel25 = Cria<TPanel>(this, l, "Panel25");
    lblNFOrigem = Cria<TLabel>(this, Panel25, "lblNFOrigem", "NF Origem");
    dbNFOrigem = edit(Panel25, "dbNFOrigem");
    b_NF_Origem = Botao(this, Panel25, "b_NF_Origem");
    lblSerieOrigem = Cria<TLabel>(this, Panel25, "lblSerieOrigem", "Série NF Origem");
    dbSerieOrigem = edit(Panel25, "dbSerieOrigem");
    panel_propriedade = Cria<TPanel>(this, l, "panel_propriedade");
    DBEdit32 = edit(panel_propriedade, "DBEdit32");
    b_propriedade = Botao(this, panel_propriedade, "b_propriedade");
    panel_Solicitante = Cria<TPanel>(this, l, "panel_Solicitante");
    DBEdit11 = edit(panel_Solicitante, "DBEdit11");
    b_solicitante = Botao(this, panel_Solicitante, "b_solicitante");
    // The reception's key and its look-up button share this panel.
    PnRecepcao = Cria<TPanel>(this, l, "PnRecepcao");
    DBEdit16 = edit(PnRecepcao, "DBEdit16");
    SpeedButton7 = Botao(this, PnRecepcao, "SpeedButton7");
    // A second way to the reception look-up, on the toolbar; it gets the same handler as
    // SpeedButton7 below.
    SpeedButton5 = Botao(this, ToolBar1, "SpeedButton5");
    lblUFDestino = Cria<TLabel>(this, l, "lblUFDestino", "UF Destino");
    cbUFDestino = NovoComponente<TDBComboBox>(this, l, "cbUFDestino");

    TPanel* r = pnTopoDireito;
    GroupBox1 = Cria<TGroupBox>(this, r, "GroupBox1", "Ordem Compra");
    b_add_ordem = Botao(this, GroupBox1, "b_add_ordem");
    b_exclui_ordem = Botao(this, GroupBox1, "b_exclui_ordem");
    GroupBox6 = Cria<TGroupBox>(this, r, "GroupBox6", "Boletim Ocorrência");
    SpeedButton8 = Botao(this, GroupBox6, "SpeedButton8");
    SpeedButton9 = Botao(this, GroupBox6, "SpeedButton9", "Exclui registro ");
    GRB_RegraFinanceira = Cria<TGroupBox>(this, GroupBox6, "GRB_RegraFinanceira", "Regra Financeira");
    // The radio group stores one of the strings in Values, not the caption the user sees.
    cxDB_RegraFinanceira = NovoComponente<TDBRadioGroup>(this, GRB_RegraFinanceira, "cxDB_RegraFinanceira");
    // This r is the option's text and hides the panel r inside the loop only.
    for (const char* r : {"Reembolso", "Compensação"}) cxDB_RegraFinanceira->Items()->Add(r);
    // Values pair with Items by position: "Reembolso" stores "R" and "Compensação" stores "C".
    // Both lists must keep the same order, and RegraFinanceiraPeloCartao counts on "R" being at
    // index 0.
    for (const char* v : {"R", "C"}) cxDB_RegraFinanceira->Values()->Add(v);
    gbOrdemAbastecimento = Cria<TGroupBox>(this, r, "gbOrdemAbastecimento", "Ordem Abastecimento");
    grbContratoDespesas = Cria<TGroupBox>(this, r, "grbContratoDespesas", "Contrato Despesas");
    edtContrato = edit(grbContratoDespesas, "edtContrato");
    btnContrato = Botao(this, grbContratoDespesas, "btnContrato");
    edtParcela = edit(grbContratoDespesas, "edtParcela");
    btnParcela = Botao(this, grbContratoDespesas, "btnParcela");
    // The due date of the contract's instalment is a date field, so it goes through the date
    // helper and is bound with the other dates in LigaCampos.
    edtDataVencimento = data(grbContratoDespesas, "edtDataVencimento");
    groupOrdemCompraAnimais = Cria<TGroupBox>(this, r, "groupOrdemCompraAnimais", "Ordem Compra Animais");
    btnAdicionaOc = Botao(this, groupOrdemCompraAnimais, "btnAdicionaOc");
    btnExcluiOc = Botao(this, groupOrdemCompraAnimais, "btnExcluiOc");
    gbCartaFrete = Cria<TGroupBox>(this, r, "gbCartaFrete", "Carta Frete");
    PnlContaCorrente = Cria<TPanel>(this, r, "PnlContaCorrente");
    Pnl_FechamentoComissaEntidade = Cria<TPanel>(this, r, "Pnl_FechamentoComissaEntidade");
    // Created without a caption; its text has to be set at run time.
    lblFechamentoComissao = Cria<TLabel>(this, Pnl_FechamentoComissaEntidade, "lblFechamentoComissao");

    pnlPageControl2 = Cria<TPanel>(this, this, "pnlPageControl2");
    PageControl2 = Cria<TPageControl>(this, pnlPageControl2, "PageControl2");
    // Makes a tab sheet. It gets no parent at creation because SetPageControl attaches it to its
    // page control.
    auto aba = [this](TPageControl* pc, const std::string& nome, const std::string& legenda) {
        auto* t = Cria<TTabSheet>(this, nullptr, nome, legenda);
        t->SetPageControl(pc);
        return t;
    };
    // The three sheets must exist before the panels and fields built on them below.
    tbsTransporte = aba(PageControl2, "tbsTransporte", "Transporte");
    tbsContabil = aba(PageControl2, "tbsContabil", "Contábil");
    tbsEnergia = aba(PageControl2, "tbsEnergia", "Energia");
    PnlTransporte = Cria<TPanel>(this, tbsTransporte, "PnlTransporte");
    pnModalidadeFrete = Cria<TPanel>(this, PnlTransporte, "pnModalidadeFrete");
    lblModalidadeFrete = Cria<TLabel>(this, pnModalidadeFrete, "lblModalidadeFrete", "Modalidade Frete");
    // Bound to TIPO_FRETE in LigaCampos, which does not set the list of choices.
    cbModalidadeFrete = NovoComponente<TDBLookupComboBox>(this, pnModalidadeFrete, "cbModalidadeFrete");
    pnModalidadeTransporte = Cria<TPanel>(this, PnlTransporte, "pnModalidadeTransporte");
    lblModalidadeTransporte = Cria<TLabel>(this, pnModalidadeTransporte, "lblModalidadeTransporte", "Modalidade Transporte");
    DBEdit17 = edit(pnModalidadeTransporte, "DBEdit17");
    b_modalidade = Botao(this, pnModalidadeTransporte, "b_modalidade");
    // The DBText beside a code field shows the description that the header query brings along with
    // the code, here the transport mode's.
    DBTextModalidade = Cria<TDBText>(this, pnModalidadeTransporte, "DBTextModalidade");
    pnTransportadora = Cria<TPanel>(this, PnlTransporte, "pnTransportadora");
    lblTransportadora = Cria<TLabel>(this, pnTransportadora, "lblTransportadora", "Transportadora");
    DBEdit13 = edit(pnTransportadora, "DBEdit13");
    b_transportadora = Botao(this, pnTransportadora, "b_transportadora");
    DBTextTransportadora = Cria<TDBText>(this, pnTransportadora, "DBTextTransportadora");
    lblPlaca = Cria<TLabel>(this, PnlTransporte, "lblPlaca", "Placa Veículo / UF");
    DBEdit14 = edit(PnlTransporte, "DBEdit14");
    DBEdit15 = edit(PnlTransporte, "DBEdit15");
    lblCidadeOrigem = Cria<TLabel>(this, PnlTransporte, "lblCidadeOrigem", "Município Origem");
    DBEdit19 = edit(PnlTransporte, "DBEdit19");
    btnCidadeOrigem = Botao(this, PnlTransporte, "btnCidadeOrigem");
    // Shows the name of the origin city, while DBEdit19 holds its code; DBText20 and DBEdit22 do
    // the same for the destination.
    DBText3 = Cria<TDBText>(this, PnlTransporte, "DBText3");
    lblCidadeDestino = Cria<TLabel>(this, PnlTransporte, "lblCidadeDestino", "Município Destino");
    DBEdit22 = edit(PnlTransporte, "DBEdit22");
    btnCidadeDestino = Botao(this, PnlTransporte, "btnCidadeDestino");
    DBText20 = Cria<TDBText>(this, PnlTransporte, "DBText20");
    PnlQuantVol = Cria<TPanel>(this, PnlTransporte, "PnlQuantVol");
    lblQuantidadeVolumes = Cria<TLabel>(this, PnlQuantVol, "lblQuantidadeVolumes", "Quantidade Volumes");
    DBEditQuantidadeVolumes = edit(PnlQuantVol, "DBEditQuantidadeVolumes");
    lblEspecieVolumes = Cria<TLabel>(this, PnlQuantVol, "lblEspecieVolumes", "Espécie Volumes");
    DBEditEspecieVolumes = edit(PnlQuantVol, "DBEditEspecieVolumes");
    lblEmpenho = Cria<TLabel>(this, tbsContabil, "lblEmpenho", "Empenho");
    DBEdit23 = edit(tbsContabil, "DBEdit23");
    b_empenho = Botao(this, tbsContabil, "b_empenho");
    // The cost object sits in a panel of its own inside the accounting tab, so it can be shown or
    // hidden apart from the commitment.
    PnlOBjCustoEmpenho = Cria<TPanel>(this, tbsContabil, "PnlOBjCustoEmpenho");
    DBEdit24 = edit(PnlOBjCustoEmpenho, "DBEdit24");
    b_objeto_custo = Botao(this, PnlOBjCustoEmpenho, "b_objeto_custo");
    // Plain combo boxes, not data-aware ones: LigaCampos does not bind them, so a choice made here
    // reaches the header only through code that copies it.
    cmbTipoLigacao = NovoComponente<TComboBox>(this, tbsEnergia, "cmbTipoLigacao");
    cmbGrupoTensao = NovoComponente<TComboBox>(this, tbsEnergia, "cmbGrupoTensao");

    // Events of the header.
    for (TDBEdit* e : {DBEdit1, DBEdtCNPJPessoa}) {
        // Code and CNPJ are two ways to name the same supplier, so they share the enter and change
        // handlers and the F3 button. Their exits differ and are set below. The lambdas capture
        // this, which lasts as long as the components, since the form owns them.
        e->OnEnter = [this](TObject* s) { DBEdit1Enter(s); };
        e->OnChange = [this](TObject* s) { DBEdit1Change(s); };
        F3Clica(e, b_fornecedor);
    }
    DBEdit1->OnExit = [this](TObject* s) { DBEdit1Exit(s); };
    DBEdtCNPJPessoa->OnExit = [this](TObject* s) { DBEdtCNPJPessoaExit(s); };
    b_fornecedor->OnClick = [this](TObject* s) { b_fornecedorClick(s); };
    // The pattern of most look-up fields from here on: leaving the field handles what was typed,
    // the button opens the search, and F3 in the field clicks that button.
    DBEdit28->OnExit = [this](TObject* s) { DBEdit28Exit(s); };
    b_categoria->OnClick = [this](TObject* s) { b_categoriaClick(s); };
    F3Clica(DBEdit28, b_categoria);
    DBEdit5->OnExit = [this](TObject* s) { DBEdit5Exit(s); };
    b_empresa->OnClick = [this](TObject* s) { b_empresaClick(s); };
    F3Clica(DBEdit5, b_empresa);
    DBEdit31->OnExit = [this](TObject* s) { DBEdit31Exit(s); };
    b_moeda->OnClick = [this](TObject* s) { b_moedaClick(s); };
    F3Clica(DBEdit31, b_moeda);
    // The model has an exit handler and a button, but no F3 shortcut is set for it.
    DBEdtModeloDocumento->OnExit = [this](TObject* s) { DBEdtModeloDocumentoExit(s); };
    B_ModeloDocumento->OnClick = [this](TObject* s) { B_ModeloDocumentoClick(s); };
    // The series has no look-up button, only work to do when the field is left.
    DBEdit3->OnExit = [this](TObject* s) { DBEdit3Exit(s); };
    DBEdit_ChaveAcessoNFe->OnExit = [this](TObject* s) { DBEdit_ChaveAcessoNFeExit(s); };
    SBConsultaSEFAZ->OnClick = [this](TObject* s) { SBConsultaSEFAZClick(s); };
    SBSinconizaSEFAZ->OnClick = [this](TObject* s) { SBSinconizaSEFAZClick(s); };
    // Wired while the timer is stopped, so no tick can arrive during construction.
    TimerSefaz->OnTimer = [this](TObject* s) { TimerSefazTimer(s); };
    DBEdit32->OnExit = [this](TObject* s) { DBEdit32Exit(s); };
    b_propriedade->OnClick = [this](TObject* s) { b_propriedadeClick(s); };
    F3Clica(DBEdit32, b_propriedade);
    DBEdit11->OnExit = [this](TObject* s) { DBEdit11Exit(s); };
    // Runs when the user leaves the field; SpeedButton7Click also calls the method directly after
    // a choice.
    DBEdit16->OnExit = [this](TObject* s) { DBEdit16Exit(s); };
    SpeedButton7->OnClick = [this](TObject* s) { SpeedButton7Click(s); };
    // Both buttons can share the method because it does not look at the sender.
    SpeedButton5->OnClick = [this](TObject* s) { SpeedButton7Click(s); };
    b_solicitante->OnClick = [this](TObject* s) { b_solicitanteClick(s); };
    F3Clica(DBEdit11, b_solicitante);
    DBEdit13->OnExit = [this](TObject* s) { DBEdit13Exit(s); };
    b_transportadora->OnClick = [this](TObject* s) { b_transportadoraClick(s); };
    F3Clica(DBEdit13, b_transportadora);
    DBEdit17->OnExit = [this](TObject* s) { DBEdit17Exit(s); };
    b_modalidade->OnClick = [this](TObject* s) { b_modalidadeClick(s); };
    F3Clica(DBEdit17, b_modalidade);
    DBEdit19->OnExit = [this](TObject* s) { DBEdit19Exit(s); };
    btnCidadeOrigem->OnClick = [this](TObject* s) { btnCidadeOrigemClick(s); };
    F3Clica(DBEdit19, btnCidadeOrigem);
    DBEdit22->OnExit = [this](TObject* s) { DBEdit22Exit(s); };
    btnCidadeDestino->OnClick = [this](TObject* s) { btnCidadeDestinoClick(s); };
    F3Clica(DBEdit22, btnCidadeDestino);
    DBEdit23->OnExit = [this](TObject* s) { DBEdit23Exit(s); };
    b_empenho->OnClick = [this](TObject* s) { b_empenhoClick(s); };
    F3Clica(DBEdit23, b_empenho);
    DBEdit24->OnExit = [this](TObject* s) { DBEdit24Exit(s); };
    b_objeto_custo->OnClick = [this](TObject* s) { b_objeto_custoClick(s); };
    F3Clica(DBEdit24, b_objeto_custo);
    // The origin invoice is looked up by button or F3; leaving the field triggers nothing here.
    b_NF_Origem->OnClick = [this](TObject* s) { b_NF_OrigemClick(s); };
    F3Clica(dbNFOrigem, b_NF_Origem);
}

// Builds the tabs and the bottom panel with the totals. It must run after MontaCabecalho, because
// the caption table near the end also takes header fields such as DBEdit5 and cmbTipoLigacao. Most
// grids get their source in MontaConsultas, which comes later still.
void TF_Nota_Entrada_Detalhe_Novo::MontaAbas() {
    PageControl1 = Cria<TPageControl>(this, this, "PageControl1");
    PageControl1->OnChange = [this](TObject* s) { PageControl1Change(s); };
    // Same helper as in MontaCabecalho: the sheet joins its page control through SetPageControl,
    // not through a parent.
    auto aba = [this](TPageControl* pc, const std::string& nome, const std::string& legenda) {
        auto* t = Cria<TTabSheet>(this, nullptr, nome, legenda);
        t->SetPageControl(pc);
        return t;
    };
    // The & marks the letter that selects the tab with Alt: T here, O in "Imp&ostos", A in
    // "Fin&anceiro".
    TabSheetItens = aba(PageControl1, "TabSheetItens", "I&tens");
    TabSheetImpostos = aba(PageControl1, "TabSheetImpostos", "Imp&ostos");
    TabSheetFrete = aba(PageControl1, "TabSheetFrete", "Rateio de Frete");
    // Starts hidden, so the tab appears only when other code turns it on.
    TabSheetFrete->SetTabVisible(false);
    panelFrete = Cria<TPanel>(this, TabSheetFrete, "panelFrete");
    grdFrete = NovoComponente<TDBGrid>(this, TabSheetFrete, "grdFrete");
    grdFrete->SetReadOnly(true);
    // Each pair is a field name and its column title. The columns are fixed now, before the grid
    // has a source; MontaConsultas connects it to DS_Frete_Nota. The names must therefore match
    // the columns of the SQL that Q_Frete_Nota is given.
    nota_entrada_detalhe::Colunas(grdFrete, {{"ESPECIE", "Esp."}, {"NOTA_ENTRADA", "Nota Entrada"}, {"SERIE", "Série"},
                                             {"CODIGO_FORNECEDOR", "Fornecedor"}, {"RAZAO_SOCIAL", "Razão Social"}, {"VALOR_TOTAL", "Valor"}});
    TabSheetCusto = aba(PageControl1, "TabSheetCusto", "Fin&anceiro");
    TabSheetEquipamento = aba(PageControl1, "TabSheetEquipamento", "Histórico do Bem");
    TabInvoice = aba(PageControl1, "TabInvoice", "Invoices");
    tsDocumentosRelacionados = aba(PageControl1, "tsDocumentosRelacionados", "Documentos Relacionados");
    tabAnexos = aba(PageControl1, "tabAnexos", "Anexos");
    TabSheetConferencia = aba(PageControl1, "TabSheetConferencia", "Conferência");
    // A second page control inside the Conferência tab, which divides the divergences over three
    // sheets.
    pgcConferencia = Cria<TPageControl>(this, TabSheetConferencia, "pgcConferencia");
    tbsDivergenciaNota = aba(pgcConferencia, "tbsDivergenciaNota", "Divergências Nota");
    tbsDivergenciaCompra = aba(pgcConferencia, "tbsDivergenciaCompra", "Divergências Ordem Compra x Nota");
    // On the purchase-divergence tab, shown only to companies with the divergence console.
    b_EnviarAnalise = Cria<TSpeedButton>(this, tbsDivergenciaCompra, "b_EnviarAnalise", "Enviar para Análise");
    // The sheet for divergences already resolved stands apart from the two above.
    tbsDivergenciaResolvida = aba(pgcConferencia, "tbsDivergenciaResolvida", "Divergências Resolvidas pelo Console");

    // Holds the buttons that add, change and delete items, and the two that tick or untick all of
    // them.
    Panel7 = Cria<TPanel>(this, TabSheetItens, "Panel7");
    b_add_item = Botao(this, Panel7, "b_add_item");
    b_modifica_item = Botao(this, Panel7, "b_modifica_item");
    b_exclui_item = Botao(this, Panel7, "b_exclui_item");
    grd_ItensEntrada = NovoComponente<TcxGrid>(this, TabSheetItens, "grd_ItensEntrada");
    grbPesquisa = Cria<TGroupBox>(this, TabSheetItens, "grbPesquisa", " Pesquisa ");
    cbCampoPesq = NovoComponente<TComboBox>(this, grbPesquisa, "cbCampoPesq");
    // edtPesqChange compares the chosen text with "Código" letter for letter; any other choice
    // searches by name. A change to this caption must be made there too.
    cbCampoPesq->Items()->Add("Código");
    cbCampoPesq->Items()->Add("Descrição");
    // The search starts by code.
    cbCampoPesq->SetItemIndex(0);
    // A new search field starts with an empty text; otherwise a "12" typed as a code would stay in
    // the box for a search by name. edtPesq is created a few lines below, but the lambda reads the
    // member only when the user clicks.
    cbCampoPesq->OnClick = [this](TObject*) {
        edtPesq->SetText("");
        if (edtPesq->CanFocus()) edtPesq->SetFocus();
    };
    // Setting Key to 0 swallows every typed character, so the field can only be chosen from the
    // list.
    cbCampoPesq->OnKeyPress = [](TObject*, char32_t& Key) { Key = 0; };
    edtPesq = NovoComponente<TEdit>(this, grbPesquisa, "edtPesq");
    edtPesq->SetTabStop(true);
    // Searches while the user types, not when the field is left.
    edtPesq->OnChange = [this](TObject* s) { edtPesqChange(s); };
    b_MarcarTodos = Cria<TSpeedButton>(this, Panel7, "b_MarcarTodos", "Selecionar Todos");
    // 1 ticks every item of the invoice, including rows the grid has not read yet.
    b_MarcarTodos->OnClick = [this](TObject*) { marcaItens(1); };
    b_DesmarcarTodos = Cria<TSpeedButton>(this, Panel7, "b_DesmarcarTodos", "Desmarcar Todos");
    // 0 runs the same loop to untick them.
    b_DesmarcarTodos->OnClick = [this](TObject*) { marcaItens(0); };

    GrIcmsIpi = Cria<TGroupBox>(this, TabSheetImpostos, "GrIcmsIpi", " ICMS/IPI/PIS/COFINS/ISS ");
    Panel8 = Cria<TPanel>(this, GrIcmsIpi, "Panel8");
    // A combo box despite its name. It holds the operation nature, handled on leaving the field or
    // looked up with SpeedButton1 or F3.
    Edit1 = NovoComponente<TComboBox>(this, Panel8, "Edit1");
    Edit1->SetTabStop(true);
    Edit1->OnExit = [this](TObject* s) { Edit1Exit(s); };
    Label32 = Cria<TLabel>(this, Panel8, "Label32");
    SpeedButton1 = Botao(this, Panel8, "SpeedButton1");
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    // Both the field and the button exist by now, as F3Clica needs.
    F3Clica(Edit1, SpeedButton1);
    b_gera_tributacao = Cria<TSpeedButton>(this, Panel8, "b_gera_tributacao", "Processar");
    // Gets its source and columns in MontaConsultas, once its query exists; grdOutraTributacao
    // below works the same way.
    grdTributacao = NovoComponente<TDBGrid>(this, GrIcmsIpi, "grdTributacao");
    Panel13 = Cria<TPanel>(this, GrIcmsIpi, "Panel13");
    b_adiciona_tributacao = Botao(this, Panel13, "b_adiciona_tributacao");
    b_exclui_tributacao = Botao(this, Panel13, "b_exclui_tributacao");
    grbOutrosImpostos = Cria<TGroupBox>(this, TabSheetImpostos, "grbOutrosImpostos", " Outros Impostos ");
    Panel12 = Cria<TPanel>(this, grbOutrosImpostos, "Panel12");
    grdOutraTributacao = NovoComponente<TDBGrid>(this, grbOutrosImpostos, "grdOutraTributacao");
    b_modifica_tributacao = Botao(this, Panel12, "b_modifica_tributacao");
    b_del_tributacao = Botao(this, Panel12, "b_del_tributacao");

    GrCusto = Cria<TGroupBox>(this, TabSheetCusto, "GrCusto", " Distribuição Financeira ");
    pnDistribuicaoFinanceiraTopo = Cria<TPanel>(this, GrCusto, "pnDistribuicaoFinanceiraTopo");
    // The apportionment table, wired like Edit1 on the taxes tab: exit handler, look-up button and
    // F3. SpeedButton3 is a separate action with a handler of its own.
    Edit2 = NovoComponente<TComboBox>(this, pnDistribuicaoFinanceiraTopo, "Edit2");
    SpeedButton2 = Botao(this, pnDistribuicaoFinanceiraTopo, "SpeedButton2");
    SpeedButton3 = Botao(this, pnDistribuicaoFinanceiraTopo, "SpeedButton3");
    Label39 = Cria<TLabel>(this, pnDistribuicaoFinanceiraTopo, "Label39");
    SpeedButton2->OnClick = [this](TObject* s) { SpeedButton2Click(s); };
    Edit2->OnExit = [this](TObject* s) { Edit2Exit(s); };
    F3Clica(Edit2, SpeedButton2);
    SpeedButton3->OnClick = [this](TObject* s) { SpeedButton3Click(s); };
    Panel16 = Cria<TPanel>(this, GrCusto, "Panel16");
    grdCusto = NovoComponente<TDBGrid>(this, GrCusto, "grdCusto");
    // The payable titles' grid and their three buttons are children of this group, while the
    // compensated receivables' grid sits on its sheet in pgcTitulos.
    GrTitulo = Cria<TGroupBox>(this, TabSheetCusto, "GrTitulo", " Titulos a Pagar ");
    pgcTitulos = Cria<TPageControl>(this, TabSheetCusto, "pgcTitulos");
    tbsTituloPagar = aba(pgcTitulos, "tbsTituloPagar", " Títulos a Pagar ");
    tbsTituloReceber = aba(pgcTitulos, "tbsTituloReceber", " Título a Receber Compensados ");
    grd_Titulo_Pagar = NovoComponente<TDBGrid>(this, GrTitulo, "grd_Titulo_Pagar");
    view_TitulosCompensados = NovoComponente<TDBGrid>(this, tbsTituloReceber, "view_TitulosCompensados");
    b_add_vencimento = Botao(this, GrTitulo, "b_add_vencimento");
    b_modifica_vencimento = Botao(this, GrTitulo, "b_modifica_vencimento");
    b_exclui_vencimento = Botao(this, GrTitulo, "b_exclui_vencimento");

    // A plain combo box in spite of the db prefix: it has no data source, so code must read the
    // choice from it.
    dbcomboTipo = NovoComponente<TComboBox>(this, tsDocumentosRelacionados, "dbcomboTipo");
    checkRateioManual = NovoComponente<TCheckBox>(this, tsDocumentosRelacionados, "checkRateioManual");
    Panel22 = Cria<TPanel>(this, tsDocumentosRelacionados, "Panel22");
    Panel26 = Cria<TPanel>(this, tabAnexos, "Panel26");

    pnBottom = Cria<TPanel>(this, this, "pnBottom");
    Panel3 = Cria<TPanel>(this, pnBottom, "Panel3");
    // Makes one amount field in the totals panel; like the header fields, it is bound later by
    // LigaCampos.
    auto valor = [this](const std::string& nome) {
        auto* e = NovoComponente<TDBEdit>(this, Panel3, nome);
        e->SetTabStop(true);
        return e;
    };
    DBEdit7 = valor("DBEdit7");
    DBEdit6 = valor("DBEdit6");
    DBEdit27 = valor("DBEdit27");
    DBEdit29 = valor("DBEdit29");
    DBEdit8 = valor("DBEdit8");
    DBEdit9 = valor("DBEdit9");
    DBEdit26 = valor("DBEdit26");
    DBEdit10 = valor("DBEdit10");
    // Products, additional expenses and discounts have exit handlers of their own. The amounts in
    // the loop below need only the total worked out again.
    DBEdit7->OnExit = [this](TObject* s) { DBEdit7Exit(s); };
    DBEdit9->OnExit = [this](TObject* s) { DBEdit9Exit(s); };
    DBEdit8->OnExit = [this](TObject* s) { DBEdit8Exit(s); };
    for (TDBEdit* e : {DBEdit6, DBEdit27, DBEdit26, DBEdit29})
        e->OnExit = [this](TObject*) {
            // Passing through a field while merely browsing must not recompute or change the
            // header, hence the test.
            if (EmEdicao()) Valor_Total();
        };
    // Recomputed on entry, so the user meets a total that follows the amounts typed before it.
    DBEdit10->OnEnter = [this](TObject*) { Valor_Total(); };
    // The header fields' captions, each beside its field.
    for (const auto& [campo, legenda] : std::initializer_list<std::pair<TWinControl*, const char*>>{
             {DBEdit7, "Valor Produtos"}, {DBEdit6, "Frete"}, {DBEdit27, "IPI"}, {DBEdit29, "Valor Serviço"}, {DBEdit8, "Descontos"},
             {DBEdit9, "Despesas Acessórias"}, {DBEdit26, "ICMS Substituição"}, {DBEdit10, "Valor Total"}, {DBEdit5, "Empresa"},
             {DBEdit31, "Moeda"}, {DBEdit_ChaveAcessoNFe, "Chave de acesso"}, {DBEdit32, "Propriedade Rural"},
             {DBEdit11, "Solicitante"}, {DBEdit16, "Recepção Produto"}, {DBEdit24, "Código Objeto Custo"},
             {DBEdtCNPJPessoa, "CNPJ"}, {DBEdit28, "Categoria"},
             {DBEdit4, "Documento"}, {DBEdit2, "Espécie"}, {DBEdit3, "Série"}, {dbDataEmissao, "Data Emissão"},
             {DBEdtModeloDocumento, "Modelo Documento"}, {edtContrato, "Contrato"}, {edtParcela, "Parcela"},
             {edtDataVencimento, "Vencimento"}, {cmbTipoLigacao, "Tipo Ligação"}, {cmbGrupoTensao, "Grupo Tensão"},
             {cbCampoPesq, "Campo"}, {edtPesq, "Conteúdo"}, {Edit1, "Natureza Operação"}, {Edit2, "Tabela Rateio"},
             {dbcomboTipo, "Tipo Documento"}})
        nota_entrada_detalhe::Rotulo(this, campo, legenda);
    // The weights come from the items (PesoNota): shown, never typed.
    PnlPeso = Cria<TPanel>(this, pnBottom, "PnlPeso");
    // Built directly and not with the helper above, because these two go in another panel and must
    // stay out of the Tab order.
    DBEditPesoBruto = NovoComponente<TDBEdit>(this, PnlPeso, "DBEditPesoBruto");
    DBEditPesoLiquido = NovoComponente<TDBEdit>(this, PnlPeso, "DBEditPesoLiquido");
    for (const auto& [campo, legenda] :
         std::initializer_list<std::pair<TDBEdit*, const char*>>{{DBEditPesoBruto, "Peso Bruto"}, {DBEditPesoLiquido, "Peso Líquido"}}) {
        // Read-only, skipped by Tab and painted in the menu colour, so the field also looks like
        // one that takes no input. LigaCampos still binds it to show the stored weight.
        campo->SetReadOnly(true);
        campo->SetTabStop(false);
        campo->SetColor(clMenu);
        // The label's name comes from the field's, for example "lblDBEditPesoBruto", which keeps
        // the two names distinct. SetFocusControl ties the caption to its field.
        Cria<TLabel>(this, PnlPeso, "lbl" + campo->Name(), legenda)->SetFocusControl(campo);
    }
    Panel35 = Cria<TPanel>(this, pnBottom, "Panel35");
    GroupBox4 = Cria<TGroupBox>(this, pnBottom, "GroupBox4", "Observações");
    grpInformacoesfisco = Cria<TGroupBox>(this, pnBottom, "grpInformacoesfisco", " Informações Adicionais do Fisco  ");
}

// Creates the queries and data sources and connects the grids. Nothing is opened here. It must run
// after MontaCabecalho, which makes gbCartaFrete, and after MontaAbas, which makes the other
// grids.
void TF_Nota_Entrada_Detalhe_Novo::MontaConsultas() {
    // Makes a query on the shared "Data_Base" connection. With an empty SQL text it is only a
    // placeholder that must be given its statement before it is opened.
    auto consulta = [this](const std::string& nome, const std::string& sql) {
        auto* q = NovoComponente<TQuery>(this, nullptr, nome);
        q->DatabaseName = "Data_Base";
        q->SQL.SetText(sql);
        return q;
    };
    // Makes the data source through which controls see a dataset. The dataset must be created
    // first, as its pointer is passed here.
    auto fonte = [this](const std::string& nome, TDataSet* d) {
        auto* s = NovoComponente<TDataSource>(this, nullptr, nome);
        s->SetDataSet(d);
        return s;
    };
    // The parameters of one company; :CODIGO_EMPRESA has to be set before each opening.
    Q_Parametros = consulta("Q_Parametros", "SELECT /*PRG #1754*/ P.* FROM KODRU_VEN.PARAMETROS P WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    // Takes no parameter: the company is the one the database package reports for the session. The
    // joins are inner, so a company without an NF-e parameter row, or whose state is not in
    // ESTADO, gives no row.
    Q_ParametrosEDoc = consulta(
        "Q_ParametrosEDoc",
        "SELECT /*PRG #1754*/ p.xml_usuario, p.xml_host, p.xml_porta, p.xml_grupo, p.xml_senha, p.edoc_serie_scan, "
        "p.edoc_motivos_contingencia, p.edoc_delimitador, kodru.so_numero(e.cgc) cnpj, p.identificacao_ambiente_nfe, uf.fuso_horario "
        "FROM kodru_nfe.parametros p, kodru_fis.empresa e, kodru_mat.estado uf "
        "WHERE p.codigo_empresa = e.codigo_empresa AND uf.uf = e.uf AND p.codigo_empresa = kodru.pkg_kodru.get_empresa");
    // The number comes from a database function called in the SELECT, so each opening runs that
    // function again.
    Q_NumeroNFe = consulta("Q_NumeroNFe", "SELECT KODRU_MAT.GERAR_NUMERO_NFE(:CODIGO_EMPRESA,:TIPO_NOTA) NUMERO_NOTA FROM DUAL");
    // SERIE_FORMATADA is the default series as stored when the model has no format. Otherwise it
    // is turned into a number and formatted, and LTRIM drops the blank TO_CHAR keeps for the sign:
    // series 1 with format 000 gives " 001", then "001". A model with a format therefore needs a
    // numeric series.
    Q_EspecieSerie = consulta(
        "Q_EspecieSerie",
        "SELECT /*PRG #1754*/ M.ESPECIE_PADRAO, M.SERIE_PADRAO, M.FORMATO_SERIE, "
        "DECODE(M.FORMATO_SERIE, NULL, M.SERIE_PADRAO, LTRIM(TO_CHAR(TO_NUMBER(M.SERIE_PADRAO), M.FORMATO_SERIE))) SERIE_FORMATADA "
        "FROM KODRU_FIS.MODELO_DOCUMENTO_EFD M WHERE M.CODIGO = :CODIGO");
    // Freight type and transport mode that the category proposes. The outer join keeps a category
    // that has only a freight type, and the last condition drops one that has neither, so an empty
    // result means there is nothing to propose.
    Q_ModalidadeTransporte = consulta(
        "Q_ModalidadeTransporte",
        "SELECT /*PRG #1754*/ C.TIPO_FRETE, C.ID_MODALIDADE_TRANSPORTE, M.CODIGO_MODALIDADE_TRANSPORTE "
        "FROM KODRU_MAT.CATEGORIA_NOTA_ENTRADA C, KODRU_MAT.MODALIDADE_TRANSPORTE M "
        "WHERE C.ID_MODALIDADE_TRANSPORTE = M.ID_MODALIDADE_TRANSPORTE(+) AND C.SEQUENCIAL_CATEGORIA_ENTRADA = :CATEGORIA "
        "AND (C.TIPO_FRETE IS NOT NULL OR C.ID_MODALIDADE_TRANSPORTE IS NOT NULL)");
    // Created without SQL; the statement must be set before the first opening.
    Q_ModalidadeFrete = consulta("Q_ModalidadeFrete", "");
    Q_UF = consulta("Q_UF", "SELECT /*PRG #1754*/ UF FROM KODRU_MAT.ESTADO ORDER BY UF");
    // The ledger account of a commitment in the company or its head company, with its only cost
    // object when it has exactly one.
    Q_ContaContabil = consulta(
        "Q_ContaContabil",
        "SELECT /*PRG #1754*/ CC.CODIGO_CONTA_CONTABIL, CC.POSSUI_CENTRO_CUSTO, CC.POSSUI_OBJETO_CUSTO, "
        "(SELECT MAX(CO.CODIGO_OBJETO_CUSTO) FROM KODRU_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO WHERE CO.CODIGO_CONTA_CONTABIL = CC.CODIGO_CONTA_CONTABIL "
        "HAVING COUNT(*) = 1) CODIGO_OBJETO_CUSTO, "
        "(SELECT MAX(O.DESCRICAO) FROM KODRU_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO, KODRU_GER.OBJETO_CUSTO O WHERE CO.CODIGO_CONTA_CONTABIL = "
        "CC.CODIGO_CONTA_CONTABIL AND O.CODIGO_OBJETO_CUSTO = CO.CODIGO_OBJETO_CUSTO HAVING COUNT(*) = 1) DESCRICAO_OBJETO_CUSTO "
        "FROM KODRU_FIS.CONTA_CONTABIL CC WHERE CC.CONTA = :CODIGO_EMPENHO AND (CC.CODIGO_EMPRESA = :CODIGO_EMPRESA OR CC.CODIGO_EMPRESA IN "
        "(SELECT FI.CODIGO_EMPRESA FROM KODRU_FIS.FILIAL FI WHERE FI.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA))");
    // Wraps a database function in a SELECT from DUAL, so its answer for the given invoice is read
    // as the field REFERENCIADA.
    Q_VerificaNotasReferenciadas =
        consulta("Q_VerificaNotasReferenciadas", "SELECT /*PRG #1754*/ KODRU_MAT.PKG_NOTA_ENTRADA.VERIFICANOTAREFERENCIADA("
                                                 ":sequencial_nota_entrada) REFERENCIADA FROM DUAL");
    // Slots of the tabs that later areas fill.
    Q_Item_Entrada = consulta("Q_Item_Entrada",
                              "SELECT /*PRG #1754*/ I.*, 0 SELECIONADO FROM KODRU_MAT.ITEM_ENTRADA I WHERE I.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada");
    // The item query adds SELECIONADO as a constant 0 to each row. marcaItens writes its ticks to
    // that column, and since it does not come from the table, a reopened query starts with every
    // item unticked.
    DS_Item_Entrada = fonte("DS_Item_Entrada", Q_Item_Entrada);
    // From here on most queries start without SQL. Their sources are connected now, so controls
    // can be bound before the statement is known.
    Q_Grid_Tributacao = consulta("Q_Grid_Tributacao", "");
    ds_grid_tributacao = fonte("ds_grid_tributacao", Q_Grid_Tributacao);
    Q_Outra_Tributacao = consulta("Q_Outra_Tributacao", "");
    DS_Outra_Tributacao = fonte("DS_Outra_Tributacao", Q_Outra_Tributacao);
    Q_DistribuicaoCusto = consulta("Q_DistribuicaoCusto", "");
    DS_DistribuicaoCusto = fonte("DS_DistribuicaoCusto", Q_DistribuicaoCusto);
    // The total of the distribution has its own query and source, apart from the rows in
    // Q_DistribuicaoCusto.
    Q_Total_Custo = consulta("Q_Total_Custo", "");
    DS_Total_Custo = fonte("DS_Total_Custo", Q_Total_Custo);
    Q_Titulo_Pagar = consulta("Q_Titulo_Pagar", "");
    DS_Titulo_Pagar = fonte("DS_Titulo_Pagar", Q_Titulo_Pagar);
    Q_Titulo_Compensacao = consulta("Q_Titulo_Compensacao", "");
    DS_Titulo_Compensacao = fonte("DS_Titulo_Compensacao", Q_Titulo_Compensacao);
    Q_Ordem_Compra_Entregue = consulta("Q_Ordem_Compra_Entregue", "");
    DS_Ordem_Compra_Entregue = fonte("DS_Ordem_Compra_Entregue", Q_Ordem_Compra_Entregue);
    Q_Frete_Nota = consulta("Q_Frete_Nota", "");
    DS_Frete_Nota = fonte("DS_Frete_Nota", Q_Frete_Nota);
    // The grid and its columns were made in MontaAbas; only the source was lacking.
    grdFrete->SetDataSource(DS_Frete_Nota);
    Q_HistoricoEquip = consulta("Q_HistoricoEquip", "");
    DS_HistoricoEquip = fonte("DS_HistoricoEquip", Q_HistoricoEquip);
    // No data source is made for this query or for the next two, so no control is bound to them
    // here.
    Q_NotaEntradaInvoice = consulta("Q_NotaEntradaInvoice", "");
    qryOrdCompAnimais = consulta("qryOrdCompAnimais", "");
    q_DocumentosRelacionados = consulta("q_DocumentosRelacionados", "");
    Q_NotaEntradaAnexos = consulta("Q_NotaEntradaAnexos", "");
    DS_NotaEntradaAnexos = fonte("DS_NotaEntradaAnexos", Q_NotaEntradaAnexos);
    Q_BO = consulta("Q_BO", "");
    Q_OrdemAbastecimento = consulta("Q_OrdemAbastecimento", "");
    // One freight letter by its key, with its CT-e and company. The number is series and document
    // number joined, read as a number and padded to 13 digits: series 1 and number 000000123 give
    // 1000000123, then 0001000000123. The outer join keeps the row when the company is not found,
    // and a null subcontracting total shows as 0.
    Q_CartaFrete = consulta(
        "Q_CartaFrete",
        "SELECT /*PRG #1754*/ C.CHAVE_ACESSO CHAVE_CTE, C.NUMERO_DOCUMENTO NUMERO_CTE, C.VALOR_PRESTACAO_SERVICO_TOTAL VALOR_CTE, "
        "F.SEQUENCIAL_CARTA_FRETE CHAVE_CARTA_FRETE, LPAD(TO_CHAR(TO_NUMBER(C.SERIE || C.NUMERO_DOCUMENTO)), 13, '0') NUMERO_CARTA_FRETE, "
        "NVL(F.TOTAL_SUBCONTRATACAO, 0) VALOR_CARTA_FRETE, E.CODIGO_EMPRESA || ' - ' || E.RAZAO_SOCIAL EMPRESA_CTE "
        "FROM KODRU_FIS.CTE_CARTA_FRETE F, KODRU_FIS.CTE C, KODRU_FIS.EMPRESA E "
        "WHERE F.SEQUENCIAL_CARTA_FRETE = :SEQUENCIAL_CARTA_FRETE AND C.ID_CTE = F.ID_CTE AND E.CODIGO_EMPRESA(+) = C.CODIGO_EMPRESA");
    // Called after each opening, so whatever depends on the freight letter can follow the newly
    // read row.
    Q_CartaFrete->AfterOpen = [this](TDataSet* d) { Q_CartaFreteAfterOpen(d); };
    DS_CartaFrete = fonte("DS_CartaFrete", Q_CartaFrete);
    // Built here and not with its group box, since it is made and connected right after its query.
    // It only displays data.
    grdCartaFrete = NovoComponente<TDBGrid>(this, gbCartaFrete, "grdCartaFrete");
    grdCartaFrete->SetDataSource(DS_CartaFrete);
    grdCartaFrete->SetReadOnly(true);
    // Columns are matched by field name, so they may stand in another order than in the SELECT.
    // CHAVE_CARTA_FRETE is fetched but gets no column.
    nota_entrada_detalhe::Colunas(grdCartaFrete, {{"EMPRESA_CTE", "Empresa CT-e"}, {"NUMERO_CTE", "Nº CT-e"}, {"CHAVE_CTE", "Chave CT-e"},
                                                  {"VALOR_CTE", "Valor CT-e"}, {"NUMERO_CARTA_FRETE", "Nº Carta Frete"},
                                                  {"VALOR_CARTA_FRETE", "Valor Carta Frete"}});
    Q_Compra = consulta("Q_Compra", "");
    Q_DivergenciaRecepcaoFisica = consulta("Q_DivergenciaRecepcaoFisica", "");
    Q_DivergenciaRecepcaoFisicaDet = consulta("Q_DivergenciaRecepcaoFisicaDet", "");
    // This query and the next are named after the two combo boxes on the energy tab and wait for
    // their SQL.
    qryTipoLigacao = consulta("qryTipoLigacao", "");
    qryGrupoTensao = consulta("qryGrupoTensao", "");
    // Advance and contract titles of the supplier's group used on this invoice, with what is left
    // of each to compensate.
    Qr_Ressarcimento = consulta("Qr_Ressarcimento", SQLRessarcimentoNota());
    // Fills the three parameters from the current header just before each opening. Callers only
    // have to open the query, and reopening it after moving to another invoice reads that
    // invoice's titles. A query left open keeps the old values.
    Qr_Ressarcimento->BeforeOpen = [this](TDataSet*) {
        TDataSet* cab = Cabecalho();
        // The three names must exist in the text SQLRessarcimentoNota returns; a parameter renamed
        // there must be renamed here.
        Qr_Ressarcimento->ParamByName("CGC_FORNECEDOR")->SetAsString(nota_entrada_detalhe::Txt(cab, "CGC_FORNECEDOR"));
        Qr_Ressarcimento->ParamByName("CODIGO_EMPRESA")->SetAsFloat(nota_entrada_detalhe::Num(cab, "CODIGO_EMPRESA"));
        Qr_Ressarcimento->ParamByName("SEQUENCIAL_NOTA_ENTRADA")->SetAsFloat(nota_entrada_detalhe::Num(cab, "SEQUENCIAL_NOTA_ENTRADA"));
    };
    // Connects the grids made in MontaAbas, now that their sources exist.
    grdTributacao->SetDataSource(ds_grid_tributacao);
    grdOutraTributacao->SetDataSource(DS_Outra_Tributacao);
    // The field names must match the SQL later given to Q_Grid_Tributacao; the titles are free to
    // change.
    nota_entrada_detalhe::Colunas(grdTributacao, {{"TIPO_IMPOSTO", "Tipo Imposto"}, {"CODIGO_NATUREZA_OPERACAO", "Natureza"},
                                                  {"DESCRICAO_NATUREZA_OPERACAO", "Descrição"}, {"TRIBUTACAO", "Tipo"},
                                                  {"BASE_CALCULO", "Base Cálculo"}, {"ALIQUOTA", "Alíquota"},
                                                  {"IMPOSTO_CREDITADO", "Valor Imposto"}, {"OBSERVACOES", "Observações"}});
    // The tax amount comes from IMPOSTO_CREDITADO in both tax grids, only under a shorter title
    // here.
    nota_entrada_detalhe::Colunas(grdOutraTributacao, {{"NOME_IMPOSTO", "Imposto"}, {"BASE_CALCULO", "Base Cálculo"},
                                                       {"ALIQUOTA", "Alíquota"}, {"IMPOSTO_CREDITADO", "Valor"}});
    grdCusto->SetDataSource(DS_DistribuicaoCusto);
    // Each code stands beside its description: commitment, cost object and ledger account, then
    // the amount assigned to them.
    nota_entrada_detalhe::Colunas(grdCusto, {{"CODIGO_EMPENHO", "Empenho"}, {"DESCRICAO_EMPENHO", "Descrição Empenho"},
                                             {"CODIGO_OBJETO_CUSTO", "Objeto Custo"}, {"DESCRICAO_OBJETO_CUSTO", "Descrição Objeto Custo"},
                                             {"CONTA", "Conta Contábil"}, {"DESCRICAO_CONTA_CONTABIL", "Descrição Conta Contábil"},
                                             {"VALOR", "Valor"}});
    grd_Titulo_Pagar->SetDataSource(DS_Titulo_Pagar);
    // VALOR_ABERTO, VALOR and VALOR_COMPENSADO are separate columns, so the open amount, the
    // title's amount and the part compensated can be compared on one row.
    nota_entrada_detalhe::Colunas(view_TitulosCompensados,
                                  {{"DATA_VENCIMENTO", "Vencimento"}, {"SEQUENCIAL_TITULO_RECEBER", "Chave"}, {"NUMERO_TITULO", "Título"},
                                   {"VALOR_ABERTO", "Valor Aberto"}, {"VALOR", "Valor"}, {"MORA_DIARIA", "Mora Diária"},
                                   {"MULTA", "Multa"}, {"CIFRA", "Moeda"}, {"VALOR_COMPENSADO", "Valor Compensado"}});
    // The compensated titles are shown for reading only; they cannot be changed in the grid.
    view_TitulosCompensados->SetReadOnly(true);
    view_TitulosCompensados->SetDataSource(DS_Titulo_Compensacao);
}

// Binds the header's controls to one data source, so they all show and edit the same record. It
// must run after MontaCabecalho and MontaAbas, because the tables below copy the component
// pointers as they stand at the call.
void TF_Nota_Entrada_Detalhe_Novo::LigaCampos(TDataSource* DS) {
    // Control first, header field second. A new edit in the header needs an entry here, or it
    // stays unbound. Some names differ from the caption: edtParcela, labelled "Parcela", is bound
    // to NUMERO_TITULO.
    const std::pair<TDBEdit*, const char*> campos[] = {
        {DBEdit1, "CODIGO_FORNECEDOR"}, {DBEdtCNPJPessoa, "CGC_FORNECEDOR"}, {DBEdit28, "SEQUENCIAL_CATEGORIA_ENTRADA"},
        {DBEdit4, "NOTA_ENTRADA"}, {DBEdit2, "ESPECIE"}, {DBEdit3, "SERIE"}, {DBEdit25, "DOCUMENTO"},
        {DBEdit30, "NUMERO_COMPLEMENTO"}, {DBEdit5, "CODIGO_EMPRESA"}, {DBEdit31, "CODIGO_INDICE"},
        {DBEdtModeloDocumento, "CODIGO_MODELO_DOCUMENTO"}, {DBEdit_ChaveAcessoNFe, "CHAVE_ACESSO_NFE"},
        {dbNFOrigem, "NOTA_COMPLEMENTO"}, {dbSerieOrigem, "SERIE_COMPLEMENTO"}, {DBEdit32, "ID_PROPRIEDADE_RURAL"},
        {DBEdit11, "CODIGO_FUNCIONARIO"}, {DBEdit16, "ID_RECEPCAO_PRODUTO"}, {edtContrato, "ID_CONTRATO"},
        {edtParcela, "NUMERO_TITULO"}, {DBEdit17, "CODIGO_MODALIDADE_TRANSPORTE"}, {DBEdit13, "SEQUENCIAL_TRANSPORTADORA"},
        {DBEdit14, "PLACA_VEICULO"}, {DBEdit15, "UF_PLACA"}, {DBEdit19, "ORIGEM_FRETE"}, {DBEdit22, "DESTINO_FRETE"},
        {DBEditQuantidadeVolumes, "QUANTIDADE_VOLUMES"}, {DBEditEspecieVolumes, "ESPECIE_VOLUMES"},
        {DBEdit23, "CODIGO_EMPENHO"}, {DBEdit24, "CODIGO_OBJETO_CUSTO"}, {DBEdit7, "TOTAL_PRODUTOS"}, {DBEdit6, "FRETE"},
        {DBEdit27, "VALOR_IPI"}, {DBEdit29, "VALOR_SERVICO"}, {DBEdit8, "DESCONTOS"}, {DBEdit9, "DESPESAS_ACESSORIAS"},
        {DBEdit26, "SUBSTITUICAO_ICMS"}, {DBEdit10, "VALOR_TOTAL"}, {DBEditPesoBruto, "PESO_BRUTO"},
        {DBEditPesoLiquido, "PESO_LIQUIDO"},
    };
    // Source and field are set together for each entry; a control needs both before it can show a
    // value.
    for (const auto& [e, campo] : campos) {
        e->SetDataSource(DS);
        e->SetDataField(campo);
    }
    // Only the first pair is written with its type: the compiler takes the list's element type
    // from it, and the other braces convert to that type. Dates need a table of their own because
    // the control type differs.
    for (auto [e, campo] : {std::pair<TDBDateEdit*, const char*>{DBDateEdit1, "DATA_ENTRADA"}, {dbDataEmissao, "DATA_EMISSAO"},
                            {edtDataVencimento, "VENCIMENTO_PARCELA"}}) {
        e->SetDataSource(DS);
        e->SetDataField(campo);
    }
    // These texts show descriptions that are fields of the header record itself, so they change
    // with the record and need no query of their own here.
    for (auto [t, campo] : {std::pair<TDBText*, const char*>{DBText1, "RAZAO_SOCIAL_FORNECEDOR"}, {DBTextCategoria, "NOME_CATEGORIA"},
                            {DBTextModalidade, "DESCRICAO_MODALIDADE_TRANSP"}, {DBTextTransportadora, "RAZAO_SOCIAL"},
                            {DBText3, "CID_ORIG_DESC"}, {DBText20, "CID_DEST_DESC"}}) {
        t->SetDataSource(DS);
        t->SetDataField(campo);
    }
    // Stores the state's abbreviation in the header.
    cbUFDestino->SetDataSource(DS);
    cbUFDestino->SetDataField("UF_DESTINO");
    cbModalidadeFrete->SetDataSource(DS);
    // Writes the chosen freight type to the header, the same column name that
    // Q_ModalidadeTransporte reads from the category.
    cbModalidadeFrete->SetDataField("TIPO_FRETE");
    cxDB_RegraFinanceira->SetDataSource(DS);
    // Receives "R" or "C" from the group's Values list. RegraFinanceiraPeloCartao writes "R" to
    // this same field when a card order is involved.
    cxDB_RegraFinanceira->SetDataField("REGRA_FINANCEIRA_DEVOLUCAO");
}
