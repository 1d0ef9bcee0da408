/*
 * Runs the cancellation dialog: it takes the justification and the reason, and for documents with
 * reader items a closed reception or a destination order to which the shipped goods are moved.
 * Opening it counts those documents in the manager's selection query, and that count decides
 * between single entry fields and a grid that writes into the selection's rows. The common class
 * does the checks, the transfers and their undoing, while the derived class supplies the queries
 * and hands the result to the manager. A transfer takes effect before the user confirms, so
 * leaving, or switching to another destination, has to undo it first. Confirming sets vConfirma,
 * which is what lets the close keep the transfers.
 */
#include "src/edoc/U_eDocCancelamento.h"

#include <memory>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/core/C_PesquisaGlobal5.h"
#include "src/edoc/U_ExportacaoProdutosExpedidos.h"
#include "src/edoc/U_eDoc.h"
#include "src/core/U_Consulta.h"

// Set only while RegistraCancelamentoEdoc has the dialog open, and null the rest of the time.
TF_eDocCancelamento* F_eDocCancelamento = nullptr;

namespace {

using vs::dados::QueryPtr;

using vs::dados::Consulta;

void Aviso(const std::string& texto) { MessageDlg(texto, mtWarning, {mbOK}); }

// The text stops inside an open quotation, and the places that show it append their own ending.
const std::string kRestaramItens =
    "Não é possível prosseguir com o Cancelamento porque restaram itens da expedição pra serem transferidos para o "
    "Pedido de Destino! Por favor, clique novamente em \"Transferência Expedição";

// Receptions that count for a document: normal, closed, of the company, of the document's
// outbound invoice whose order was shipped with the reader, and with items.
const char* kCondicaoRecepcao =
    " FROM KODRU_VEN.RECEPCAO_PRODUTO R WHERE R.TIPO_RECEPCAO = 'N' AND R.DATA_ENCERRAMENTO IS NOT NULL "
    "AND R.CODIGO_EMPRESA = :CODIGO_EMPRESA AND R.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA "
    "AND EXISTS (SELECT 1 FROM KODRU_MAT.NOTA_SAIDA N, KODRU_VEN.ITEM_PEDIDO I "
    "WHERE N.SEQUENCIAL_NOTA_SAIDA = R.SEQUENCIAL_NOTA_SAIDA AND I.SEQUENCIAL_PEDIDO = N.SEQUENCIAL_PEDIDO "
    "AND I.MODO_EMBARQUE = 'L') "
    "AND EXISTS (SELECT 1 FROM KODRU_VEN.ITEM_RECEPCAO_PRODUTO IR WHERE IR.ID_RECEPCAO_PRODUTO = R.ID_RECEPCAO_PRODUTO)";

// What ConsultaCarga finds for one order: total is 0 when the order does not qualify, expedido is
// the flag of its load, expedidoPedido counts lot rows of the other orders in that load, and
// expedidoPedidoAtual counts lot rows of the order itself.
struct TCarga {
    int total = 0, expedido = 0, expedidoPedido = 0, expedidoPedidoAtual = 0;
};

// An aggregate without GROUP BY returns one row even when nothing matches, and NVL turns the
// missing maxima into 0, so the fields can be read without an empty check. Example: orders 10 and
// 11 share a load and only 11 has lots, 3 of them; asking for 10 gives total 1, expedidoPedido 3
// and expedidoPedidoAtual 0. An order that is not approved, has no load or belongs to another
// company gives 0 throughout.
TCarga ConsultaCarga(double pedido, int empresa) {
    QueryPtr q = Consulta(
        "SELECT COUNT(*) TOTAL, NVL(MAX(R.EXPEDIDO), 0) EXPEDIDO, "
        "NVL(MAX((SELECT COUNT(*) FROM KODRU_VEN.PEDIDO P2, KODRU_VEN.ITEM_PEDIDO I2, KODRU_VEN.ITEM_PEDIDO_LOTE L2 "
        "WHERE P2.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO AND P2.SEQUENCIAL_PEDIDO <> P.SEQUENCIAL_PEDIDO "
        "AND I2.SEQUENCIAL_PEDIDO = P2.SEQUENCIAL_PEDIDO AND L2.SEQUENCIAL_ITEM_PEDIDO = I2.SEQUENCIAL_ITEM_PEDIDO)), 0) "
        "EXPEDIDO_PEDIDO, "
        "NVL(MAX((SELECT COUNT(*) FROM KODRU_VEN.ITEM_PEDIDO I3, KODRU_VEN.ITEM_PEDIDO_LOTE L3 "
        "WHERE I3.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND L3.SEQUENCIAL_ITEM_PEDIDO = I3.SEQUENCIAL_ITEM_PEDIDO)), 0) "
        "EXPEDIDO_PEDIDO_ATUAL "
        "FROM KODRU_VEN.PEDIDO P, KODRU_VEN.ROMANEIO R WHERE R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO "
        "AND P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND P.SITUACAO = 'A' AND P.SEQUENCIAL_ROMANEIO IS NOT NULL "
        "AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    q->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(pedido);
    q->ParamByName("CODIGO_EMPRESA")->SetAsInteger(empresa);
    q->Open();
    TCarga c;
    c.total = q->FieldByName("TOTAL")->AsInteger();
    c.expedido = q->FieldByName("EXPEDIDO")->AsInteger();
    c.expedidoPedido = q->FieldByName("EXPEDIDO_PEDIDO")->AsInteger();
    c.expedidoPedidoAtual = q->FieldByName("EXPEDIDO_PEDIDO_ATUAL")->AsInteger();
    return c;
}

// A field that is absent from the query and a null one both read as 0, which the callers take as
// "not filled in". This lets the dialog work on selections that lack some columns; the dataset
// pointer itself must not be null.
int Inteiro(TDataSet* d, const char* campo) {
    TField* f = d->FindField(campo);
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// The `if constexpr` drops the caption call for types that do not derive from TControl, so a
// non-visual component such as the data source can be created through the same helper.
template <class T>
T* Novo(TComponent* dono, TWinControl* pai, const char* nome, const std::string& titulo = "") {
    T* c = NovoComponente<T>(dono, pai, nome);
    if constexpr (std::is_base_of_v<TControl, T>)
        if (!titulo.empty()) c->SetCaption(titulo);
    return c;
}

}  // namespace

// Builds the controls in code with this form as their owner, so they go away with it, and the
// handlers may capture `this`. The panels' visibility is not settled here: FormShow decides it
// from the selection and the company's parameters.
TF_eDocCancelamentoComum::TF_eDocCancelamentoComum(TComponent* AOwner) : TF_Single_Form5(AOwner) {
    SetCaption("Cancelamento");
    SetClientWidth(543);
    SetClientHeight(450);
    // The tool bar's first button confirms; the second leaves.
    B_Sair->SetCaption("&OK");
    B_Sair->SetHint("Confirma os dados");
    // The handler names are crossed with the button names: B_Sair runs SpeedButton3Click, which
    // confirms, and SpeedButton3 runs B_SairClick, which leaves.
    B_Sair->OnClick = [this](TObject* s) { SpeedButton3Click(s); };
    SpeedButton3 = NovoBotaoBarra(this, ToolBar1, "SpeedButton3", "&Sair", "Fecha a tela", 50, 40);
    SpeedButton3->OnClick = [this](TObject* s) { B_SairClick(s); };

    pnlJustificativa = Novo<TPanel>(this, this, "pnlJustificativa");
    Novo<TLabel>(this, pnlJustificativa, "lblJustificativa", "Justificativa");
    MemoJustificativaCancelamento = Novo<TMemo>(this, pnlJustificativa, "MemoJustificativaCancelamento");

    pnlMotivoCancelamento = Novo<TPanel>(this, this, "pnlMotivoCancelamento");
    Novo<TLabel>(this, pnlMotivoCancelamento, "lblMotivo", "Motivo");
    rdbDesistenciaVenda = Novo<TRadioButton>(this, pnlMotivoCancelamento, "rdbDesistenciaVenda", "Desistência da Venda");
    rdbNovoFaturamento = Novo<TRadioButton>(this, pnlMotivoCancelamento, "rdbNovoFaturamento", "Novo Faturamento");
    // The default is ticked before the click handlers are attached, so it cannot run
    // rdbDesistenciaVendaClick while the panels and the grid that handler touches do not exist
    // yet.
    rdbDesistenciaVenda->SetChecked(true);
    rdbDesistenciaVenda->OnClick = [this](TObject* s) { rdbDesistenciaVendaClick(s); };
    rdbNovoFaturamento->OnClick = [this](TObject* s) { rdbNovoFaturamentoClick(s); };

    pnlRecepcaoFisica = Novo<TPanel>(this, this, "pnlRecepcaoFisica");
    Novo<TLabel>(this, pnlRecepcaoFisica, "lblRecepcaoFisica", "Recepção Física");
    edtRecepcaoFisica = Novo<TEdit>(this, pnlRecepcaoFisica, "edtRecepcaoFisica");
    spBtnPesquisaRecepFisica = Novo<TSpeedButton>(this, pnlRecepcaoFisica, "spBtnPesquisaRecepFisica");
    edtRecepcaoFisica->OnExit = [this](TObject* s) { edtRecepcaoFisicaExit(s); };
    // F3 acts as the search button, but only while that button is enabled, so the key cannot get
    // round the state layoutMotivo has set.
    edtRecepcaoFisica->OnKeyDown = [this](TObject*, Word& Key, TShiftState) {
        if (Key == VK_F3 && spBtnPesquisaRecepFisica->Enabled()) spBtnPesquisaRecepFisica->Click();
    };
    spBtnPesquisaRecepFisica->OnClick = [this](TObject* s) { spBtnPesquisaRecepFisicaClick(s); };

    pnlPedidoDestino = Novo<TPanel>(this, this, "pnlPedidoDestino");
    Novo<TLabel>(this, pnlPedidoDestino, "lblPedidoDestino", "Pedido Destino");
    edtPedidoDestino = Novo<TEdit>(this, pnlPedidoDestino, "edtPedidoDestino");
    spBtnPesquisaPedidoDestino = Novo<TSpeedButton>(this, pnlPedidoDestino, "spBtnPesquisaPedidoDestino");
    btnTranferenciaExpedicao = Novo<TButton>(this, pnlPedidoDestino, "btnTranferenciaExpedicao", "Transferir Expedição");
    btnTranferenciaExpedicao->SetHint("Transferir Expedição do Pedido Origem para o Pedido Destino");
    edtPedidoDestino->OnExit = [this](TObject* s) { edtPedidoDestinoExit(s); };
    edtPedidoDestino->OnKeyDown = [this](TObject*, Word& Key, TShiftState) {
        if (Key == VK_F3 && spBtnPesquisaPedidoDestino->Enabled()) spBtnPesquisaPedidoDestino->Click();
    };
    spBtnPesquisaPedidoDestino->OnClick = [this](TObject* s) { spBtnPesquisaPedidoDestinoClick(s); };
    btnTranferenciaExpedicao->OnClick = [this](TObject* s) { btnTranferenciaExpedicaoClick(s); };

    pnlRealizouTransferencia = Novo<TPanel>(this, this, "pnlRealizouTransferencia");
    ckbRealizaTransferencia = Novo<TCheckBox>(this, pnlRealizouTransferencia, "ckbRealizaTransferencia",
                                              "Realizou Transferência dos Produtos Expedidos");
    // The user cannot tick this box. Only the code sets it, from the outcome of a transfer,
    // because SpeedButton3Click reads it as the proof that the goods were moved.
    ckbRealizaTransferencia->SetEnabled(false);

    pnlDocumentosItensLeitor = Novo<TPanel>(this, this, "pnlDocumentosItensLeitor");
    grpBoxVariasNotasSelecionadas =
        Novo<TGroupBox>(this, pnlDocumentosItensLeitor, "grpBoxVariasNotasSelecionadas", " Documentos com Leitor ");
    dtsDocumentosComLeitor = Novo<TDataSource>(this, nullptr, "dtsDocumentosComLeitor");
    cxGrid2Level1NotasFat = Novo<TDBGrid>(this, grpBoxVariasNotasSelecionadas, "cxGrid2Level1NotasFat");
    cxGrid2Level1NotasFat->SetDataSource(dtsDocumentosComLeitor);
    cxGrid2Level1NotasFat->SetOptions(cxGrid2Level1NotasFat->Options() + dgMultiSelect);
    // These field names are also the keys that coluna() and the grid's handlers compare against,
    // so a name changed here has to change there too.
    const std::pair<const char*, const char*> colunas[] = {{"numero_documento", "Documento"},
                                                           {"id_recepcao_produto", "Recepção Física"},
                                                           {"sequencial_pedido_destino", "Pedido Destino"},
                                                           {"finalizada_tranferencia_pedido", "Transferência Expedição"},
                                                           {"botao_tranferencia_pedido", " "}};
    for (const auto& [campo, titulo] : colunas) {
        TColumn* c = cxGrid2Level1NotasFat->Columns()->Add();
        c->SetFieldName(campo);
        c->Title()->SetCaption(titulo);
    }
    coluna("numero_documento")->SetReadOnly(true);
    coluna("finalizada_tranferencia_pedido")->SetReadOnly(true);
    for (const char* campo : {"id_recepcao_produto", "sequencial_pedido_destino", "botao_tranferencia_pedido"})
        coluna(campo)->SetButtonStyle(cbsEllipsis);
    // One handler serves the three button columns and tells them apart by the selected field's
    // name.
    cxGrid2Level1NotasFat->OnEditButtonClick = [this](TObject*) {
        TField* f = cxGrid2Level1NotasFat->SelectedField();
        if (!f) return;
        if (SameText(f->FieldName, "id_recepcao_produto")) PesquisaRecepcaoLinha();
        else if (SameText(f->FieldName, "sequencial_pedido_destino")) PesquisaPedidoDestinoLinha();
        else if (SameText(f->FieldName, "botao_tranferencia_pedido")) TransferirDocumentoAtual();
    };
    cxGrid2Level1NotasFat->OnKeyDown = [this](TObject*, Word& Key, TShiftState Shift) {
        if (Key == VK_RETURN && Shift.Empty()) GradeEnter(Key);
    };
    // Moving to another document re-checks its reception under "Desistência da Venda".
    dtsDocumentosComLeitor->OnDataChange = [this](TObject*, TField*) {
        // ValidarRecepcaoFisica ends in Abort when it rejects a reception, so code that moves the
        // selection's cursor while the dialog is showing can be interrupted from here.
        if (Showing() && rdbDesistenciaVenda->Checked() && pnlDocumentosItensLeitor->Visible()) ValidarRecepcaoFisica();
    };

    OnShow = [this](TObject* s) { FormShow(s); };
    // The filter goes first, so that the undo walks the whole selection. When an undo fails the
    // dialog stays open, since closing would leave goods on the destination order for a
    // cancellation nobody confirmed. After a confirmation DesfazerTransferencias returns true at
    // once.
    OnCloseQuery = [this](TObject*, bool& CanClose) {
        DesligaFiltro();
        CanClose = DesfazerTransferencias();
    };
    OnClose = [this](TObject*, TCloseAction&) { DesligaFiltro(); };
}

// Matches the exact field name, case included, and returns null for an unknown one. The callers
// use the result without testing it, so they may ask only for columns the constructor added.
TColumn* TF_eDocCancelamentoComum::coluna(const std::string& campo) {
    TDBGridColumns* cols = cxGrid2Level1NotasFat->Columns();
    for (int i = 0; i < cols->Count(); ++i)
        if (cols->Items(i)->FieldName() == campo) return cols->Items(i);
    return nullptr;
}

// Blank or non-numeric text gives 0, the same "nothing entered" value that Inteiro gives for a
// null field.
int TF_eDocCancelamentoComum::numero(TEdit* e) const { return StrToIntDef(Trim(e->Text()), 0); }

bool TF_eDocCancelamentoComum::selecaoAberta() {
    TQuery* q = Selecao();
    return q && q->Active();
}

int TF_eDocCancelamentoComum::codigoEmpresa() { return Inteiro(Selecao(), "codigo_empresa"); }

void TF_eDocCancelamentoComum::DesligaFiltro() {
    if (TQuery* q = Selecao()) q->SetFiltered(false);
}

// Tells the single-document mode from the grid mode. layoutMotivo enables the destination field
// only under "Novo Faturamento" with exactly one reader document, so the answer changes as soon as
// the reason changes.
bool TF_eDocCancelamentoComum::destinoUsavel() const {
    return pnlPedidoDestino->Visible() && edtPedidoDestino->Enabled();
}

// Text of 14 characters is refused and text of 15 passes. The refusal is raised as an exception by
// Abort, so the caller needs no result to test and nothing after its call runs.
void TF_eDocCancelamentoComum::validaJustificativa(const std::string& justificativa) {
    if (Length(justificativa) < 15) {
        MessageDlg("A justificativa deve conter mais de 15 caracteres!", mtError, {mbOK});
        Abort();
    }
}

// The order matters: the rows are counted first, configuraEmpresa turns the counts into panels,
// layoutMotivo adjusts those panels to the reason, and controlesTransferencia reads the resulting
// visibility. The filter comes after the loops, which have to see the whole selection.
void TF_eDocCancelamentoComum::FormShow(TObject* Sender) {
    TF_Single_Form5::FormShow(Sender);
    oldPedido = newPedido = 0;
    edtRecepcaoFisica->SetText("");
    edtPedidoDestino->SetText("");
    ckbRealizaTransferencia->SetChecked(false);
    TQuery* sel = Selecao();
    dtsDocumentosComLeitor->SetDataSet(sel);
    if (selecaoAberta()) {
        vExistePedidoItensLeitor = false;
        for (sel->First(); !sel->Eof(); sel->Next())
            if (Inteiro(sel, "qtd_itens_leitor") >= 1) {
                vExistePedidoItensLeitor = true;
                break;
            }
        vQtdNfeSelecComLeitor = 0;
        // A selection may come without the two choice columns; then there is nothing to clear and
        // the rows are not put into edit state.
        const bool colunas = sel->FindField("id_recepcao_produto") && sel->FindField("sequencial_pedido_destino");
        for (sel->First(); !sel->Eof(); sel->Next()) {
            if (colunas) {
                // Choices left in the rows by an earlier opening are wiped, otherwise they would
                // count as filled in when SpeedButton3Click checks them.
                sel->Edit();
                sel->FieldByName("id_recepcao_produto")->Clear();
                sel->FieldByName("sequencial_pedido_destino")->Clear();
                sel->Post();
            }
            if (Inteiro(sel, "qtd_itens_leitor") > 0) ++vQtdNfeSelecComLeitor;
        }
        sel->First();
        configuraEmpresa();
    } else {
        // Without an open selection there is no company and no document to ask about, so only the
        // justification remains.
        for (TPanel* p : {pnlMotivoCancelamento, pnlRecepcaoFisica, pnlPedidoDestino, pnlDocumentosItensLeitor})
            p->SetVisible(false);
    }
    layoutMotivo();
    // A selection without reader counts (a manager that ships no boxes) is left unfiltered.
    if (selecaoAberta() && sel->FindField("qtd_itens_leitor")) {
        // The grid then lists only documents with reader items. The same dataset belongs to the
        // manager, which is why DesligaFiltro has to run before it is handed back.
        sel->SetFiltered(false);
        sel->SetFilter("qtd_itens_leitor >= 1");
        sel->SetFiltered(true);
    }
    controlesTransferencia();
}

// Needs vExistePedidoItensLeitor and vQtdNfeSelecComLeitor already computed. With the reception
// required, one reader document shows the single fields and hides the grid; three reader documents
// make `um` false, so the single fields hide and the grid shows.
void TF_eDocCancelamentoComum::configuraEmpresa() {
    vNotaFaturamento = vExigeRecepcaoFisicaDesistencia = vRecepcaoAutomatica = vVariosDocumentosComLeitor = false;
    QueryPtr q = Consulta(
        "SELECT EXIGE_RECEPCAO_CANCELAMENTO, REALIZA_RECEPCAO_AUTO FROM KODRU_VEN.PARAMETROS "
        "WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
    q->ParamByName("CODIGO_EMPRESA")->SetAsInteger(codigoEmpresa());
    q->Open();
    vNotaFaturamento = TabRomaneioVisivel();
    vExigeRecepcaoFisicaDesistencia = Inteiro(q.get(), "EXIGE_RECEPCAO_CANCELAMENTO") == 1;
    vRecepcaoAutomatica = Inteiro(q.get(), "REALIZA_RECEPCAO_AUTO") == 1;
    const bool um = vExistePedidoItensLeitor && vQtdNfeSelecComLeitor == 1;
    pnlMotivoCancelamento->SetVisible(vExistePedidoItensLeitor);
    pnlRecepcaoFisica->SetVisible(vExigeRecepcaoFisicaDesistencia && um);
    edtRecepcaoFisica->SetEnabled(pnlRecepcaoFisica->Visible());
    spBtnPesquisaRecepFisica->SetEnabled(pnlRecepcaoFisica->Visible());
    pnlPedidoDestino->SetVisible(um);
    pnlDocumentosItensLeitor->SetVisible(vExigeRecepcaoFisicaDesistencia && vQtdNfeSelecComLeitor > 1);
    // Taken once, here. layoutMotivo may show the grid later for other reasons, and this flag does
    // not follow it.
    vVariosDocumentosComLeitor = pnlDocumentosItensLeitor->Visible();
    // When the manager's load tab is not visible, the panels just set up are hidden again and only
    // the justification is asked for.
    if (!vNotaFaturamento)
        for (TPanel* p : {pnlMotivoCancelamento, pnlRecepcaoFisica, pnlPedidoDestino, pnlDocumentosItensLeitor})
            p->SetVisible(false);
}

// Starts from everything disabled and then enables only the pair that fits the reason, so the
// reception and the destination fields are not open together. An early return therefore leaves
// them all disabled.
void TF_eDocCancelamentoComum::layoutMotivo() {
    for (TControl* c : std::initializer_list<TControl*>{edtRecepcaoFisica, spBtnPesquisaRecepFisica, edtPedidoDestino,
                                                        spBtnPesquisaPedidoDestino})
        c->SetEnabled(false);
    if (!vNotaFaturamento || !vExistePedidoItensLeitor) return;
    const bool desistencia = rdbDesistenciaVenda->Checked();
    if (vQtdNfeSelecComLeitor == 1) {
        if (desistencia) {
            // A destination has no meaning under "Desistência da Venda". The tick goes with it,
            // since it speaks of a transfer to that order; rdbDesistenciaVendaClick has already
            // undone the transfer by then.
            if (!edtPedidoDestino->Text().empty()) {
                edtPedidoDestino->SetText("");
                ckbRealizaTransferencia->SetChecked(false);
            }
            // The panel shows even when the company does not require a reception; in that case its
            // field and search button stay disabled.
            pnlRecepcaoFisica->SetVisible(true);
            edtRecepcaoFisica->SetEnabled(vExigeRecepcaoFisicaDesistencia);
            spBtnPesquisaRecepFisica->SetEnabled(vExigeRecepcaoFisicaDesistencia);
        } else {
            if (!edtRecepcaoFisica->Text().empty()) edtRecepcaoFisica->SetText("");
            edtPedidoDestino->SetEnabled(true);
            spBtnPesquisaPedidoDestino->SetEnabled(true);
        }
    } else if (vQtdNfeSelecComLeitor > 1) {
        // Hidden only when the reason is "Desistência da Venda" and the company neither requires a
        // reception nor makes it automatically, because the rows then have nothing to fill in.
        pnlDocumentosItensLeitor->SetVisible(vRecepcaoAutomatica || !desistencia ||
                                             (desistencia && vExigeRecepcaoFisicaDesistencia));
        TColumn* recepcao = coluna("id_recepcao_produto");
        recepcao->SetVisible(desistencia);
        // With automatic reception the column is only for reading, and PesquisaRecepcaoLinha
        // refuses its search for the same reason.
        recepcao->SetReadOnly(vRecepcaoAutomatica);
        coluna("sequencial_pedido_destino")->SetVisible(!desistencia);
    }
}

// The transfer is offered in one place at a time: a button and a tick for the single document, or
// two grid columns when the documents panel is visible. Because it reads that panel's visibility,
// it has to run after layoutMotivo.
void TF_eDocCancelamentoComum::controlesTransferencia() {
    const bool novo = rdbNovoFaturamento->Checked();
    const bool documentos = pnlDocumentosItensLeitor->Visible();
    btnTranferenciaExpedicao->SetVisible(!documentos && novo);
    pnlRealizouTransferencia->SetVisible(!documentos && novo);
    coluna("finalizada_tranferencia_pedido")->SetVisible(documentos && novo);
    coluna("botao_tranferencia_pedido")->SetVisible(documentos && novo);
}

void TF_eDocCancelamentoComum::rdbDesistenciaVendaClick(TObject*) {
    // Must come before layoutMotivo, which disables the destination field: destinoUsavel would
    // then be false and the transfer of a single document would not be undone. If the undo fails,
    // the earlier reason is ticked again and Abort keeps the layout as it was.
    if (!DesfazerTransferencias()) {
        rdbNovoFaturamento->SetChecked(true);
        Abort();
    }
    layoutMotivo();
    controlesTransferencia();
}

void TF_eDocCancelamentoComum::rdbNovoFaturamentoClick(TObject*) {
    layoutMotivo();
    controlesTransferencia();
}

void TF_eDocCancelamentoComum::ValidarRecepcaoFisica() {
    TQuery* sel = Selecao();
    // The typed number wins for a single document; with several, or with an empty field, the
    // current row's value is used.
    const int recepcao = !vVariosDocumentosComLeitor && !Trim(edtRecepcaoFisica->Text()).empty()
                             ? numero(edtRecepcaoFisica)
                             : Inteiro(sel, "id_recepcao_produto");
    // An empty reception passes here, because whether one is required is decided only on
    // confirmation, in SpeedButton3Click.
    if (recepcao == 0) return;
    // The shared condition ends inside its WHERE clause, so one more AND narrows it to the given
    // reception. The searches use the same condition, so what they list also passes this check.
    QueryPtr q = Consulta(std::string("SELECT COUNT(*) TOTAL") + kCondicaoRecepcao +
                          " AND R.ID_RECEPCAO_PRODUTO = :ID_RECEPCAO_PRODUTO");
    q->ParamByName("CODIGO_EMPRESA")->SetAsInteger(codigoEmpresa());
    q->ParamByName("SEQUENCIAL_NOTA")->SetAsInteger(Inteiro(sel, "sequencial_nota"));
    q->ParamByName("ID_RECEPCAO_PRODUTO")->SetAsInteger(recepcao);
    q->Open();
    if (q->FieldByName("TOTAL")->AsInteger() > 0) return;
    const std::string texto = "não será possível cancelar a Nota porque a Recepção Física informada não foi Encerrado! "
                              "Por favor, verifique!";
    if (vVariosDocumentosComLeitor)
        Aviso("Documento Nº " + sel->FieldByName("numero_documento")->AsString() + ", " + texto);
    else
        Aviso("Não é possível cancelar a Nota porque a Recepção Física informada não foi Encerrado! Por favor, verifique!");
    Abort();
}

// Refuses the origin order itself and an order that already has lots. The previous destination is
// exempt from the lot test: if this dialog moved goods to 205, leaving the field with 205
// unchanged finds those very lots and must not be refused.
bool TF_eDocCancelamentoComum::ValidaPedido(double vOrigem, double vDestino, double vOldDestino) {
    if (vDestino == vOrigem) {
        Aviso("O Pedido de Destino informado não pode ser o mesmo que o Pedido Origem! ");
        return false;
    }
    if (vDestino != vOldDestino && ConsultaCarga(vDestino, codigoEmpresa()).expedidoPedidoAtual > 0) {
        Aviso("Não é possível cancelar a Nota porque o Pedido informado já esta expedido! Por favor, verifique!");
        return false;
    }
    return true;
}

void TF_eDocCancelamentoComum::ValidaPedidoDestino() {
    TQuery* sel = Selecao();
    const int destino = !vVariosDocumentosComLeitor && !Trim(edtPedidoDestino->Text()).empty()
                            ? numero(edtPedidoDestino)
                            : Inteiro(sel, "sequencial_pedido_destino");
    if (destino == 0) return;
    // Once the transfer is finished the destination holds the moved lots, and the checks below
    // would reject it for having them, so a finished one is not checked again.
    if (pnlMotivoCancelamento->Visible() && rdbNovoFaturamento->Checked() &&
        ((pnlRealizouTransferencia->Visible() && ckbRealizaTransferencia->Checked()) ||
         (pnlDocumentosItensLeitor->Visible() && Inteiro(sel, "finalizada_tranferencia_pedido") > 0)))
        return;
    const TCarga c = ConsultaCarga(destino, codigoEmpresa());
    if (c.total == 0) {
        Aviso("Não é possível cancelar a Nota porque o Pedido informado não é valido, não possui Romaneio ou não está na "
              "situação de Aprovado! Por favor, verifique!");
        Abort();
    }
    // Lots count against the destination here only when its load is marked as shipped. The message
    // then depends on whether they belong to other orders of the load or to this order.
    if (c.expedido == 1 && (c.expedidoPedido > 0 || c.expedidoPedidoAtual > 0)) {
        Aviso(c.expedidoPedido > 0
                  ? "Não é possível cancelar a Nota porque o Pedido informado possui Romaneio Expedido! Por favor, verifique!"
                  : "Não é possível cancelar a Nota porque o Pedido informado possui expedição! Por favor, verifique!");
        // The refused destination is removed from wherever it was entered, the field or the row,
        // so that it cannot be confirmed later.
        if (destinoUsavel() && !edtPedidoDestino->Text().empty()) {
            edtPedidoDestino->SetText("");
            ckbRealizaTransferencia->SetChecked(false);
        } else if (!sel->FieldByName("sequencial_pedido_destino")->IsNull()) {
            // Edit is called only from the browse state, since the grid may already have the row
            // in edit.
            if (sel->State() == dsBrowse) sel->Edit();
            sel->FieldByName("sequencial_pedido_destino")->Clear();
            sel->Post();
        }
        Abort();
    }
    if (ExpedicaoPedidoSimilar(destino)) {
        Aviso("O Pedido de Destino informado possui itens de Composição ou Similares e será obrigado a fazer a "
              "transferência de produtos Expedidos manualmente! ");
        Abort();
    }
    if (ExpedicaoPedidoComposto(destino)) {
        Aviso("O Pedido de Destino informado possui itens de Composição ou Similares e será obrigado a fazer a "
              "transferência de produtos Expedidos manualmente!");
        Abort();
    }
}

void TF_eDocCancelamentoComum::edtRecepcaoFisicaExit(TObject*) { ValidarRecepcaoFisica(); }

void TF_eDocCancelamentoComum::edtPedidoDestinoExit(TObject*) {
    // An Abort in here skips the rest, so oldPedido keeps the last accepted destination.
    ValidaPedidoDestino();
    newPedido = numero(edtPedidoDestino);
    // A refused order falls back to the previous one, which makes the comparison below equal and
    // leaves an earlier transfer alone.
    if (newPedido > 0 && !ValidaPedido(Inteiro(Selecao(), "sequencial_pedido"), newPedido, oldPedido)) newPedido = oldPedido;
    if (oldPedido > 0 && oldPedido != newPedido) {
        const int destinoAtual = vPedidoDestino;
        // DesfazerTransferencias undoes the order held in vPedidoDestino, so the old one is put
        // there for the call and the current value returned afterwards. Going from 205 to 310
        // undoes 205; if that fails, the field and newPedido go back to 205, otherwise the tick is
        // cleared and 310 is recorded.
        vPedidoDestino = static_cast<int>(oldPedido);
        if (!DesfazerTransferencias()) {
            edtPedidoDestino->SetText(FormatFloat("0", oldPedido));
            newPedido = oldPedido;
        } else {
            ckbRealizaTransferencia->SetChecked(false);
        }
        vPedidoDestino = destinoAtual;
    }
    oldPedido = newPedido;
}

void TF_eDocCancelamentoComum::spBtnPesquisaRecepFisicaClick(TObject*) {
    if (edtRecepcaoFisica->CanFocus()) edtRecepcaoFisica->SetFocus();
    const std::string sql = std::string("SELECT R.ID_RECEPCAO_PRODUTO \"Nº Recepção Física\", R.DATA_RECEPCAO \"Data Recepção\"") +
                            kCondicaoRecepcao + " ORDER BY R.ID_RECEPCAO_PRODUTO DESC";
    // The search dialog takes a whole statement: the two values are numbers of this selection.
    std::string texto = sql;
    auto troca = [&texto](const std::string& de, int para) {
        // The colon is part of the searched text, so column names such as SEQUENCIAL_NOTA_SAIDA
        // are left alone. With note 5012, "= :SEQUENCIAL_NOTA" becomes "= 5012"; the digits put in
        // cannot match again, so the loop ends.
        for (size_t p = texto.find(de); p != std::string::npos; p = texto.find(de)) texto.replace(p, de.size(), std::to_string(para));
    };
    troca(":CODIGO_EMPRESA", codigoEmpresa());
    troca(":SEQUENCIAL_NOTA", Inteiro(Selecao(), "sequencial_nota"));
    Variant v = F_PesquisaGlobal5->Open(texto, 1, 1, 3, pgWordSearch, "");
    if (v.IsNull()) return;
    edtRecepcaoFisica->SetText(v.AsString());
    // Called directly so that the chosen reception is checked at once, without waiting for the
    // user to leave the field.
    edtRecepcaoFisicaExit(edtRecepcaoFisica);
}

namespace {
// Offers approved orders of the company that are on a load and have no lots yet. A number typed by
// hand does not pass through this list, so the destination checks are still needed.
std::string SqlPesquisaPedido(int empresa) {
    return "SELECT P.SEQUENCIAL_PEDIDO \"Nº Pedido Destino\", P.CODIGO_CLIENTE \"Cliente\", E.FANTASIA \"Nome Fantasia\", "
           "P.DATA_EMISSAO \"Data Emissao\" FROM KODRU_VEN.PEDIDO P, KODRU_VEN.ENTIDADE E "
           "WHERE P.CODIGO_CLIENTE = E.CODIGO_ENTIDADE AND P.SITUACAO = 'A' AND P.SEQUENCIAL_ROMANEIO IS NOT NULL "
           "AND P.CODIGO_EMPRESA = " +
           std::to_string(empresa) +
           " AND NOT EXISTS (SELECT 1 FROM KODRU_VEN.ITEM_PEDIDO I, KODRU_VEN.ITEM_PEDIDO_LOTE L "
           "WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO) "
           "ORDER BY P.SEQUENCIAL_PEDIDO DESC";
}
}  // namespace

void TF_eDocCancelamentoComum::spBtnPesquisaPedidoDestinoClick(TObject*) {
    if (edtPedidoDestino->CanFocus()) edtPedidoDestino->SetFocus();
    Variant v = F_PesquisaGlobal5->Open(SqlPesquisaPedido(codigoEmpresa()), 1, 2, 3, pgWordSearch, "");
    if (v.IsNull()) return;
    edtPedidoDestino->SetText(v.AsString());
    edtPedidoDestinoExit(edtPedidoDestino);
}

void TF_eDocCancelamentoComum::PesquisaRecepcaoLinha() {
    if (vRecepcaoAutomatica) return;
    std::string texto = std::string("SELECT R.ID_RECEPCAO_PRODUTO \"Nº Recepção Física\", R.DATA_RECEPCAO \"Data Recepção\"") +
                        kCondicaoRecepcao + " ORDER BY R.ID_RECEPCAO_PRODUTO DESC";
    auto troca = [&texto](const std::string& de, int para) {
        for (size_t p = texto.find(de); p != std::string::npos; p = texto.find(de)) texto.replace(p, de.size(), std::to_string(para));
    };
    troca(":CODIGO_EMPRESA", codigoEmpresa());
    troca(":SEQUENCIAL_NOTA", Inteiro(Selecao(), "sequencial_nota"));
    Variant v = F_PesquisaGlobal5->Open(texto, 1, 1, 3, pgWordSearch, "");
    if (v.IsNull()) return;
    TQuery* sel = Selecao();
    if (sel->State() == dsBrowse) sel->Edit();
    // The row is left in edit state; Enter in this column posts it through GradeEnter.
    sel->FieldByName("id_recepcao_produto")->SetValue(v);
}

void TF_eDocCancelamentoComum::PesquisaPedidoDestinoLinha() {
    Variant v = F_PesquisaGlobal5->Open(SqlPesquisaPedido(codigoEmpresa()), 1, 1, 3, pgWordSearch, "");
    if (v.IsNull()) return;
    TQuery* sel = Selecao();
    if (sel->State() == dsBrowse) sel->Edit();
    sel->FieldByName("sequencial_pedido_destino")->SetValue(v);
}

// Enter in the column of the current reason accepts the row and moves to the next document; in
// other columns the key is left untouched. A destination is checked here, while a reception is
// checked by the data source's OnDataChange.
void TF_eDocCancelamentoComum::GradeEnter(Word& Key) {
    TDBGrid* grade = cxGrid2Level1NotasFat;
    TField* f = grade->SelectedField();
    const bool destino = !rdbDesistenciaVenda->Checked();
    if (!f || !grade->Focused() || !SameText(f->FieldName, destino ? "sequencial_pedido_destino" : "id_recepcao_produto"))
        return;
    grade->UpdateEditor();
    TQuery* sel = Selecao();
    if (selecaoAberta() && destino) {
        // The destination this edit replaced: the one the selection first delivered. (The new,
        // current and field values are one value in these datasets.)
        const Variant lido = f->OldValue();
        const int anterior = lido.IsNullOrEmpty() ? 0 : static_cast<int>(lido.AsInteger());
        const int novo = f->IsNull() ? 0 : static_cast<int>(f->AsInteger());
        // Goods sent to the replaced destination must come back before the new one counts. With
        // 205 delivered and 310 typed, 205 is undone; if that fails, the field returns to 205.
        if (anterior > 0 && anterior != novo && !desfazer(Inteiro(sel, "sequencial_pedido"), anterior)) {
            if (sel->State() == dsBrowse) sel->Edit();
            f->SetAsInteger(anterior);
        }
    }
    // An Abort here leaves the row unposted and the cursor on it, so the user can correct the
    // destination.
    if (selecaoAberta()) ValidaPedidoDestino();
    if (selecaoAberta()) {
        if (sel->State() != dsBrowse) sel->Post();
        sel->Next();
    }
    Key = 0;
}

bool TF_eDocCancelamentoComum::transferir(double origem, double destino) {
    std::unique_ptr<TF_ExportacaoProdutosExpedidos, TComponentFree> f(new TF_ExportacaoProdutosExpedidos(this));
    F_ExportacaoProdutosExpedidos = f.get();
    // Declared after the form's pointer, so it is destroyed first: the global is null before the
    // form it points to is freed, also when an exception leaves the method.
    struct Limpa {
        ~Limpa() { F_ExportacaoProdutosExpedidos = nullptr; }
    } limpa;
    f->SetarPedidoOrigemDestino(origem, destino);
    return f->vFinalizadaTransferencia;
}

// Same form and same lifetime handling as transferir, but in the opposite direction; the result
// tells whether the goods went back to the origin order.
bool TF_eDocCancelamentoComum::desfazer(double origem, double destino) {
    std::unique_ptr<TF_ExportacaoProdutosExpedidos, TComponentFree> f(new TF_ExportacaoProdutosExpedidos(this));
    F_ExportacaoProdutosExpedidos = f.get();
    struct Limpa {
        ~Limpa() { F_ExportacaoProdutosExpedidos = nullptr; }
    } limpa;
    return f->DesfazerTransferenciaPedidoOrigemDestino(origem, destino);
}

void TF_eDocCancelamentoComum::btnTranferenciaExpedicaoClick(TObject*) {
    // Refreshes vPedidoDestino from the field; it is 0 unless the reason is "Novo Faturamento",
    // and then there is nothing to transfer.
    Coleta();
    if (vPedidoDestino < 1 || !selecaoAberta()) return;
    // Set before the transfer runs, so a partial or interrupted one is still undone on leaving.
    transferiu_ = true;
    const bool feita = transferir(Inteiro(Selecao(), "sequencial_pedido"), vPedidoDestino);
    ckbRealizaTransferencia->SetChecked(feita);
    // Recorded even for an incomplete transfer, so that typing another destination makes
    // edtPedidoDestinoExit undo this one.
    oldPedido = vPedidoDestino;
    if (feita)
        MessageDlg("Transferência Concluída", mtInformation, {mbOK});
    else
        Aviso(kRestaramItens + "\"");
}

void TF_eDocCancelamentoComum::TransferirDocumentoAtual() {
    TQuery* sel = Selecao();
    vPedidoDestino = rdbNovoFaturamento->Checked() ? Inteiro(sel, "sequencial_pedido_destino") : 0;
    if (vPedidoDestino <= 0 || !selecaoAberta()) return;
    const bool feita = transferir(Inteiro(sel, "sequencial_pedido"), vPedidoDestino);
    if (feita) MessageDlg("Transferência Concluída", mtInformation, {mbOK});
    if (sel->State() == dsBrowse) sel->Edit();
    // SpeedButton3Click requires 1 in each document's row, so an incomplete transfer, stored as 0,
    // holds the confirmation back.
    sel->FieldByName("finalizada_tranferencia_pedido")->SetAsInteger(feita ? 1 : 0);
    sel->Post();
}

// True means the caller may go on, including when there was nothing to undo. A false result has to
// stop the close, or the change of reason or destination, that asked for it.
bool TF_eDocCancelamentoComum::DesfazerTransferencias() {
    if (!vNotaFaturamento || !selecaoAberta() || vConfirma) return true;
    TQuery* sel = Selecao();
    if (destinoUsavel()) {
        // Nothing to move back unless this dialog moved boxes.
        if (vPedidoDestino > 0 && transferiu_) {
            if (!desfazer(Inteiro(sel, "sequencial_pedido"), vPedidoDestino)) return false;
            ckbRealizaTransferencia->SetChecked(false);
            transferiu_ = false;
        }
        return true;
    }
    if (!pnlDocumentosItensLeitor->Visible()) return true;
    for (sel->First(); !sel->Eof(); sel->Next()) {
        // The undo is asked for each row with a destination, whatever its finished mark, so a
        // partial transfer is covered as well. It stops at the first failure; rows handled before
        // that stay undone and marked 0.
        const int destino = rdbNovoFaturamento->Checked() ? Inteiro(sel, "sequencial_pedido_destino") : 0;
        if (destino <= 0) continue;
        if (!desfazer(Inteiro(sel, "sequencial_pedido"), destino)) return false;
        sel->Edit();
        sel->FieldByName("finalizada_tranferencia_pedido")->SetAsInteger(0);
        sel->Post();
    }
    return true;
}

// Only the value that belongs to the reason is kept. With 205 as destination under "Novo
// Faturamento" the result is "N", reception 0 and destination 205; "Desistência da Venda" gives
// "D", the typed reception and destination 0.
void TF_eDocCancelamentoComum::Coleta() {
    const bool desistencia = rdbDesistenciaVenda->Checked();
    vMotivoCancelamento = desistencia ? "D" : "N";
    vRecepcaoFisica = desistencia ? numero(edtRecepcaoFisica) : 0;
    vPedidoDestino = rdbNovoFaturamento->Checked() ? numero(edtPedidoDestino) : 0;
}

// Checks the justification, then the entries the reason requires, then that the transfers are
// finished, and only then hands over. A refusal leaves the dialog open with nothing delivered to
// the manager.
void TF_eDocCancelamentoComum::SpeedButton3Click(TObject*) {
    validaJustificativa(MemoJustificativaCancelamento->Text());
    const bool desistencia = rdbDesistenciaVenda->Checked();
    const bool novo = rdbNovoFaturamento->Checked();
    if (vNotaFaturamento) {
        if (!desistencia && !novo) {
            Aviso("ATENÇÃO! Informe o Motivo do Cancelamento. Por favor verifique!");
            Abort();
        }
        TQuery* sel = Selecao();
        if (pnlDocumentosItensLeitor->Visible() && selecaoAberta()) {
            // Leaving the loop on the first incomplete document keeps the cursor there, so the
            // grid stands on the row the message names.
            for (sel->First(); !sel->Eof(); sel->Next()) {
                const std::string doc = sel->FieldByName("numero_documento")->AsString();
                if (desistencia && vExigeRecepcaoFisicaDesistencia && Inteiro(sel, "id_recepcao_produto") == 0) {
                    Aviso("ATENÇÃO!\nPara o motivo \"Desistência da Venda\" é obrigatório informar uma Recepção Física "
                          "encerrada para Documento Nº " +
                          doc + ",\n e a mesma se encontra sem preenchimento! Por favor, verifique!");
                    return;
                }
                if (novo && Inteiro(sel, "sequencial_pedido_destino") == 0) {
                    Aviso("ATENÇÃO!\nPara o motivo \"Novo Faturamento\" é obrigatório informar um Pedido de Destino para "
                          "Documento Nº " +
                          doc + ",\n e o mesmo se encontra sem preenchimento! Por favor, verifique!");
                    return;
                }
            }
        } else if (!pnlDocumentosItensLeitor->Visible()) {
            if (desistencia && vExistePedidoItensLeitor && vExigeRecepcaoFisicaDesistencia &&
                Trim(edtRecepcaoFisica->Text()).empty()) {
                Aviso("ATENÇÃO! Para o motivo \"Desistência da Venda\" é obrigatório informar uma Recepção Física "
                      "encerrada e a mesma se encontra sem preenchimento! Por favor, verifique!");
                if (edtRecepcaoFisica->CanFocus()) edtRecepcaoFisica->SetFocus();
                Abort();
            }
            if (novo && Trim(edtPedidoDestino->Text()).empty()) {
                Aviso("ATENÇÃO! Para o motivo \"Novo Faturamento\" é obrigatório informar uma Pedido de Destino e o mesmo "
                      "se encontra sem preenchimento! Por favor, verifique!");
                if (edtPedidoDestino->CanFocus()) edtPedidoDestino->SetFocus();
                Abort();
            }
        }
        // For a single document the tick decides; in the grid one row without the mark 1 is enough
        // to refuse. An error while reading the rows also counts as not finished.
        bool finalizadas = true;
        try {
            if (pnlRealizouTransferencia->Visible() && !ckbRealizaTransferencia->Checked()) finalizadas = false;
            if (finalizadas && novo && pnlDocumentosItensLeitor->Visible() && selecaoAberta())
                for (sel->First(); !sel->Eof(); sel->Next())
                    if (Inteiro(sel, "finalizada_tranferencia_pedido") != 1) finalizadas = false;
        } catch (const std::exception&) {
            finalizadas = false;
        }
        if (!finalizadas) {
            Aviso("ATENÇÃO!\n" + kRestaramItens + ".");
            return;
        }
    }
    // The manager gets its selection back with the documents without reader items included, which
    // the filter had hidden.
    DesligaFiltro();
    if (TQuery* p = ParametrosVendas(); p && p->Active() && Inteiro(p, "UTILIZA_NFE") == 1) imprime = 0;
    Coleta();
    EntregaConfirmado();
    // Has to be set before Close: the close query calls DesfazerTransferencias, which would
    // otherwise move the goods back to the origin order.
    vConfirma = true;
    Close();
}

void TF_eDocCancelamentoComum::B_SairClick(TObject*) {
    Coleta();
    // The manager is told "not confirmed" before the close. vConfirma stays false, so the close
    // query then undoes the transfers and may still keep the dialog open.
    EntregaSaida();
    Close();
}

void TF_eDocCancelamentoComum::Sair1Click(TObject*) { SpeedButton3->Click(); }

// ------------------------------------------------------------ manager-service variant

TF_eDocCancelamento::TF_eDocCancelamento(TComponent* AOwner) : TF_eDocCancelamentoComum(AOwner) {
    SetName("F_eDocCancelamento");
}

// Null when the manager screen does not exist; selecaoAberta covers that case for the common code.
TQuery* TF_eDocCancelamento::Selecao() { return F_eDoc ? F_eDoc->Q_NFeSelecionada : nullptr; }
TQuery* TF_eDocCancelamento::ParametrosVendas() { return F_eDoc ? F_eDoc->Q_ParametrosVendas : nullptr; }
bool TF_eDocCancelamento::TabRomaneioVisivel() { return F_eDoc && F_eDoc->TabSheetRomaneio->TabVisible(); }

void TF_eDocCancelamento::EntregaConfirmado() {
    // This flag goes separately from the arguments below. When it is true the single fields are
    // hidden and empty, and the choices for each document are in the selection's rows.
    if (F_eDoc) F_eDoc->escolhasCancelamento().variosDocumentosComLeitor = vVariosDocumentosComLeitor;
    if (F_eDoc)
        F_eDoc->dadosCancelamento(MemoJustificativaCancelamento->Text(), vMotivoCancelamento, true, vPedidoDestino,
                                  vRecepcaoFisica, imprime);
}

void TF_eDocCancelamento::EntregaSaida() {
    if (F_eDoc)
        F_eDoc->dadosCancelamento(MemoJustificativaCancelamento->Text(), vMotivoCancelamento, false, vPedidoDestino,
                                  vRecepcaoFisica, 0);
}

// Registers the function that opens this dialog, so it has to run before the manager asks for a
// cancellation.
void RegistraCancelamentoEdoc() {
    RegistraDialogoCancelamentoEdoc([](TF_eDoc& tela, const std::string& reimprime) {
        // A new dialog is built for each call. FormShow does not reset vConfirma or transferiu_,
        // so a reused dialog that had been confirmed would no longer undo its transfers.
        std::unique_ptr<TF_eDocCancelamento, TComponentFree> f(new TF_eDocCancelamento(&tela));
        F_eDocCancelamento = f.get();
        struct Limpa {
            ~Limpa() { F_eDocCancelamento = nullptr; }
        } limpa;
        f->MemoJustificativaCancelamento->Clear();
        f->validaReimpressao(reimprime);
        f->ShowModal();
    });
}
