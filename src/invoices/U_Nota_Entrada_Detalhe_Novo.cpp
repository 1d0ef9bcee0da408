/*
 * Runs the editor window for one incoming invoice: it builds the controls, reads the queries that
 * depend on the invoice, unlocks or locks the screen, and saves or closes. The constructor makes
 * the screen and creates the helper objects Fechamento, Itens, Titulos and Abas, which take over
 * parts of the work. Each show then resets the form's flags and rereads the data, and a tab change
 * rereads what that tab needs, sometimes after running a database procedure that generates rows.
 * All these steps share the header dataset returned by Cabecalho(), whose SITUACAO code decides
 * what can be edited. The functions of nota_entrada_detalhe supply the tolerant field reads, the
 * short-lived queries and the placing of labels used along the way.
 */
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <typeinfo>
#include <utility>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/cxGrid.h"
#include "src/core/Rotinas.h"
#include "src/core/U_DataModule_Library.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Controles.h"
#include "src/invoices/FechaNotaEntrada.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo_Comum.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Itens.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Tributacao.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Titulos.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Abas.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Documentos.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Invoice.h"
#include "src/invoices/U_Nota_Entrada_Fechamento.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"

// The destructor puts this back to null, but only when it still points at the form being
// destroyed.
TF_Nota_Entrada_Detalhe_Novo* F_Nota_Entrada_Detalhe_Novo = nullptr;
// One factory per sub-form index. FormCreate passes over an empty entry, so a sub-form without a
// factory is simply not created.
TCriaSubFormNotaEntrada CriaSubFormNotaEntrada[sfQuantidade] = {};

using namespace nota_entrada_detalhe;

namespace nota_entrada_detalhe {

// A null dataset, an absent column and a null value all read as 0, so the caller can't tell them
// from a stored zero. Where that matters, ask Nulo first.
double Num(TDataSet* d, const std::string& campo) {
    TField* f = d ? d->FindField(campo) : nullptr;
    return (!f || f->IsNull()) ? 0.0 : f->AsFloat();
}

// The trim lets callers compare codes such as SITUACAO with a single letter even when the column
// is padded with blanks. A missing dataset or column gives an empty string.
std::string Txt(TDataSet* d, const std::string& campo) {
    TField* f = d ? d->FindField(campo) : nullptr;
    return f ? Trim(f->AsString()) : std::string();
}

// Text made only of blanks counts as null here, while a stored 0 does not, because its text is
// "0". An absent dataset or column counts as null too.
bool Nulo(TDataSet* d, const std::string& campo) {
    TField* f = d ? d->FindField(campo) : nullptr;
    return !f || f->IsNull() || Trim(f->AsString()).empty();
}

// Unlike the readers above, this uses the dataset without testing it, so it must not be null. A
// column the dataset lacks is skipped silently.
void Poe(TDataSet* d, const std::string& campo, const Variant& valor) {
    if (TField* f = d->FindField(campo)) f->SetValue(valor);
}

// A closed dataset gives null and an open one without rows gives 0; TextoRodape shows the first as
// blank text and the second as a formatted zero, so the two must stay distinct.
Variant SomaColuna(TDataSet* d, const std::string& campo, int Casas) {
    if (!d || !d->Active()) return Variant::Null();
    double soma = 0;
    // The walk moves the dataset's own cursor, so the current row is marked here and restored
    // afterwards if the mark is still valid. Controls are disabled meanwhile so that a linked grid
    // does not follow every row.
    TBookmark marca = d->GetBookmark();
    d->DisableControls();
    d->FetchAll();  // (a query read a window at a time: the rest in one statement)
    for (d->First(); !d->Eof(); d->Next()) soma += Num(d, campo);
    if (d->BookmarkValid(marca)) d->GotoBookmark(marca);
    d->EnableControls();
    const double escala = std::pow(10.0, Casas);
    // Rounds the total once, not each row, with halves going away from zero: a sum of 0.125 with
    // two places becomes 12.5, then 13, then 0.13. ArredondaValor treats halves differently and
    // would give 0.12.
    return Variant(std::round(soma * escala) / escala);
}

std::string TextoRodape(const Variant& soma) { return soma.IsNull() ? std::string() : FormatFloat(",0.00", soma.AsFloat()); }

namespace {
// What the editor's walks over its components (some 500) ask of each one's class. A failing
// dynamic_cast costs about as much as the rest of a walk, and a class's bases never change, so
// the answer is kept per dynamic type; the walks still go over the components the form owns
// now, so one added or freed after construction is seen as it is.
enum : unsigned char { kAba = 1, kGrupo = 2, kConsulta = 4 };

// The component must not be null, since its dynamic type is read through the pointer. A class that
// matches none of the three kinds is remembered as well: its slot holds the type's address with
// zero in the low bits, which still differs from an empty slot.
unsigned char ClasseComponente(TComponent* c) {
    // The types seen, in slots picked by the type's address (the next three tried when taken),
    // each holding that address with the answer in its three low bits (a type_info is aligned
    // past them): a word or two read a call, no look-up of the thread's storage, and any thread
    // may fill a slot, since a type's answer is the same everywhere.
    static_assert(alignof(std::type_info) >= 8);
    // Tied to the shift by 56 below, which leaves eight bits and so a start index from 0 to 255.
    // Changing one requires changing the other.
    constexpr std::size_t kSlots = 256;
    // Static storage starts at zero, and zero is what marks a slot as empty.
    static std::atomic<std::uintptr_t> vistas[kSlots];
    const auto tipo = reinterpret_cast<std::uintptr_t>(&typeid(*c));
    // The multiplication spreads the address over the high bits, because nearby addresses differ
    // little and their low bits are alike. Only the top eight bits of the product are kept.
    const std::size_t inicio = static_cast<std::size_t>((tipo * 0x9E3779B97F4A7C15ull) >> 56);
    // If all four probed slots hold other types, this first one is overwritten. The type that
    // loses its slot is merely worked out again the next time it is met.
    std::atomic<std::uintptr_t>* livre = &vistas[inicio];
    for (std::size_t k = 0; k < 4; ++k) {
        std::atomic<std::uintptr_t>& v = vistas[(inicio + k) % kSlots];
        // Relaxed order is enough because the address and the answer travel in a single word; no
        // other data has to become visible along with it.
        const std::uintptr_t visto = v.load(std::memory_order_relaxed);
        // With a type at 0x1000 that is a query, the slot holds 0x1004: masking off the low three
        // bits gives back 0x1000 for the comparison, and the low bits give 4, which is kConsulta.
        if ((visto & ~std::uintptr_t{7}) == tipo) return static_cast<unsigned char>(visto & 7);
        if (!visto) {
            livre = &v;
            break;
        }
    }
    const auto classe = static_cast<unsigned char>((dynamic_cast<TTabSheet*>(c) ? kAba : 0) | (dynamic_cast<TGroupBox*>(c) ? kGrupo : 0) |
                                                   (dynamic_cast<TQuery*>(c) ? kConsulta : 0));
    livre->store(tipo | classe, std::memory_order_relaxed);
    return classe;
}

// Returns a query that is bound but neither opened nor executed, and has no owner, so the caller
// must free it. The SQL is set before the values because the parameters are looked up by name in
// that text.
TQuery* Prepara(const std::string& sql, const TValores& valores) {
    auto* q = Create<TQuery>(nullptr);
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(sql);
    try {
        for (const auto& [nome, valor] : valores) q->ParamByName(nome)->SetValue(valor);
    } catch (...) {
        // The caller has not received the pointer yet, so a failed binding must release the query
        // here or it would leak.
        q->Free();
        throw;
    }
    return q;
}
}  // namespace

// Unlike Prepara, this binds nothing and creates the query under a given owner and name, for
// queries that stay with the form. Reabre binds the invoice key later, each time the query is
// opened.
TQuery* NovaConsulta(TComponent* Dono, const std::string& Nome, const std::string& Sql) {
    auto* q = NovoComponente<TQuery>(Dono, nullptr, Nome);
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(Sql);
    return q;
}

// A destructor does not run for an object whose constructor threw, so a failed Open has to free
// the query in this catch.
TConsultaTemp::TConsultaTemp(const std::string& sql, const TValores& valores) : q(Prepara(sql, valores)) {
    try {
        q->Open();
    } catch (...) {
        q->Free();
        throw;
    }
}
// The query goes away with the object, so callers take the values they need out of its fields
// before the scope ends.
TConsultaTemp::~TConsultaTemp() { q->Free(); }

// For statements that return no rows. A failure is passed on after the query is freed, so the
// caller's following steps, such as rereading a grid, do not run as if the statement had worked.
void Executa(const std::string& sql, const TValores& valores) {
    TQuery* q = Prepara(sql, valores);
    try {
        q->ExecSQL();
    } catch (...) {
        q->Free();
        throw;
    }
    q->Free();
}

// Does not return to its caller: after the message and the attempt to focus, Abort raises its
// silent exception. That is why callers write no return after it. The control to focus may be
// null.
void Recusa(const std::string& Mensagem, TMsgDlgType Tipo, TWinControl* Foco) {
    MessageDlg(Mensagem, Tipo, TMsgDlgButtons{mbOK});
    if (Foco && Foco->CanFocus()) {
        // An error while moving the focus is swallowed so that the refusal still ends in Abort and
        // not in an unrelated error message.
        try {
            Foco->SetFocus();
        } catch (Exception&) {
        }
    }
    Abort();
}

// Changes only the colour. The caller sets the enabled state itself, as FormShow does for DBEdit28
// and DBEdit31.
void Cor(TControl* c, bool editavel) { c->SetColor(editavel ? clWindow : clMenu); }

// The label's name derives from the field's, so DBEdit1 gets lblDBEdit1 and the field must be
// named beforehand. The label goes 16 above the field: a field at 40 has its label at 24, while
// one at 5 is first moved down to 16 so that its label lands at 0 and not above the parent's edge.
TLabel* Rotulo(TComponent* Dono, TWinControl* Campo, const std::string& Legenda) {
    auto* l = NovoComponente<TLabel>(Dono, Campo->Parent(), "lbl" + Campo->Name());
    l->SetCaption(Legenda);
    l->SetFocusControl(Campo);
    if (Campo->Top() < 16) Campo->SetTop(16);  // room above a field at its parent's top edge
    l->SetLeft(Campo->Left());
    l->SetTop(Campo->Top() - 16);
    return l;
}

void Rotulos(TComponent* Dono, std::initializer_list<std::pair<TWinControl*, const char*>> Campos) {
    for (const auto& [campo, legenda] : Campos) Rotulo(Dono, campo, legenda);
}

// Each step is the field's height, counted as at least 21, plus 20, which leaves room for the
// label that Rotulo puts 16 above the next field. Two fields of height 21 starting at 16 land at
// 16 and 57.
void Empilha(std::initializer_list<TWinControl*> Campos, int Esquerda, int Topo) {
    for (TWinControl* c : Campos) {
        c->SetLeft(Esquerda);
        c->SetTop(Topo);
        Topo += std::max(c->Height(), 21) + 20;
    }
}

}  // namespace nota_entrada_detalhe

// ---------------------------------------------------------------- construction

TF_Nota_Entrada_Detalhe_Novo::TF_Nota_Entrada_Detalhe_Novo(TComponent* AOwner) : TF_DetailGrid2(AOwner) {
    SetName("F_Nota_Entrada_Detalhe_Novo");
    SetCaption("Detalhes Nota Entrada");
    b_conferir_nota = NovoBotaoBarra(this, ToolBar1, "b_conferir_nota", "&Fechar Nota", "Fecha/Reabre a Nota", 90, 26);
    // The callback is looked up at the click, not when the button is built, so it can be assigned
    // or replaced afterwards. While it is empty the click does nothing.
    b_conferir_nota->OnClick = [this](TObject*) {
        if (b_conferir_notaClick) b_conferir_notaClick();
    };
    btnProtocolo = NovoBotaoBarra(this, ToolBar1, "btnProtocolo", "Protocolo", "Imprime Protocolo de Pagamento", 67, 26);
    FecharNota1 = NovoItemMenu(this, PopupMenu1, "FecharNota1", "Fechar Nota", "");
    // The menu entry goes through the button, so both follow one path to the close and reopen
    // callback.
    FecharNota1->OnClick = [this](TObject*) { b_conferir_nota->Click(); };
    BaixarDivergncias1 = NovoItemMenu(this, PopupMenu1, "BaixarDivergncias1", "Baixar Divergências", "");
    ReabrirDivergncias1 = NovoItemMenu(this, PopupMenu1, "ReabrirDivergncias1", "Reabrir Divergências", "");
    Protocolo1 = NovoItemMenu(this, PopupMenu1, "Protocolo1", "Protocolo", "");
    SubGrid = Create<TcxGridTableViewStyleSheet>(this);
    SubGrid->SetName("SubGrid");
    SubGrid->Caption = "SubGrid";
    MontaCabecalho();
    MontaAbas();
    MontaConsultas();
    Fechamento = MontaFechamento(*this);
    Itens = MontaItens(*this);
    Titulos = MontaTitulos(*this);
    Abas = MontaAbasComplementares(*this);
    // These calls wrap the OnShow handler each tab has at this moment, so the tabs and queries
    // must exist already. A handler assigned to one of these tabs later would replace the wrapper
    // and stop the delayed reading.
    LeAoMostrarAba(tabAnexos, Q_NotaEntradaAnexos);
    LeAoMostrarAba(TabSheetFrete, Q_Frete_Nota);
    LeAoMostrarAba(TabInvoice, Q_NotaEntradaInvoice);
    // The close of an imported invoice regenerates its tax lines; on a shown editor the tax tab
    // (and its CFOP box check) is refreshed with them.
    if (!Fechamento->b_gera_tributacaoClick && Itens && Itens->Tributacao)
        Fechamento->b_gera_tributacaoClick = [this] {
            if (Visible()) {
                Itens->Tributacao->b_gera_tributacaoClick();
                return;
            }
            // On an editor that is not shown there is no tab to refresh, so the tax lines are
            // regenerated by the invoice key alone.
            RegeneraTributacaoNota(Num(Cabecalho(), "SEQUENCIAL_NOTA_ENTRADA"));
        };
    // Releases the sub-forms made in FormCreate. Each slot is nulled after the release so that a
    // second run would find nothing to free.
    OnDestroy = [this](TObject*) {
        for (TForm*& f : subForms_) {
            if (f) f->Free();
            f = nullptr;
        }
    };
}

TF_Nota_Entrada_Detalhe_Novo::~TF_Nota_Entrada_Detalhe_Novo() {
    // Another editor may have taken over the global pointer since, and it must not be cleared for
    // that one.
    if (F_Nota_Entrada_Detalhe_Novo == this) F_Nota_Entrada_Detalhe_Novo = nullptr;
}

// The list supplies the header dataset when MainTable is not set, so one of the two must be in
// place before the form is shown: FormShow uses the header without testing it for null.
void TF_Nota_Entrada_Detalhe_Novo::LigaLista(const TListaNotaEntrada& Lista) {
    lista_ = Lista;
    LigaCampos(Lista.DS_Nota_Entrada);
}

// MainTable takes precedence over the list's dataset. In the second case the editor works on the
// very dataset behind the list, so editing or moving here affects the list as well. The result may
// be null.
TDataSet* TF_Nota_Entrada_Detalhe_Novo::Cabecalho() const {
    if (MainTable) return MainTable;
    return lista_.DS_Nota_Entrada ? lista_.DS_Nota_Entrada->DataSet() : nullptr;
}

bool TF_Nota_Entrada_Detalhe_Novo::EmEdicao() const {
    TDataSet* c = Cabecalho();
    return c && (c->State() == dsEdit || c->State() == dsInsert);
}

// An edit or insert already under way is left alone, so its pending values stay. The header must
// exist.
void TF_Nota_Entrada_Detalhe_Novo::CabecalhoEmEdicao() {
    TDataSet* c = Cabecalho();
    if (c->State() != dsEdit && c->State() != dsInsert) c->Edit();
}

// Used before database procedures that work on the stored invoice: they can't see values that are
// only on screen. The header goes back to edit state so that the user can carry on typing.
void TF_Nota_Entrada_Detalhe_Novo::GravaEVoltaEdicao() {
    CabecalhoEmEdicao();
    Grava();
    CabecalhoEmEdicao();
}

// Closes first even if the query is already open, so that the key is bound again and the rows are
// reread. A query with blank SQL stays closed, which is why callers test Active() before using its
// rows.
void TF_Nota_Entrada_Detalhe_Novo::Reabre(TQuery* Q) {
    Q->Close();
    if (TextoEmBranco(Q->SQL)) return;
    // The queries do not agree on a name for the invoice key. Each of these names that the query
    // has receives the key, and its other parameters keep their values.
    for (const char* nome : {"sequencial_nota_entrada", "SEQUENCIAL_NOTA", "P_SEQUENCIAL_NOTA_ENTRADA", "p_sequencial_nota"})
        if (TParam* p = Q->Params.FindParam(nome)) p->SetValue(Cabecalho()->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value());
    Q->Open();
}

// Delays a query until its tab is first shown. FormShow closes the queries registered here, so
// each opening of the editor starts without the rows of the previous invoice, and the test for an
// open query keeps a return to the tab from rereading it.
void TF_Nota_Entrada_Detalhe_Novo::LeAoMostrarAba(TTabSheet* Aba, TQuery* Q) {
    lidasAoMostrarAba_.push_back(Q);
    // The former handler is kept and called after the read, so it finds the query already open and
    // is not lost.
    TNotifyEvent antes = Aba->OnShow;
    Aba->OnShow = [this, Q, antes](TObject* Sender) {
        // (a page made current before the editor is shown waits for the show)
        if (Visible() && Cabecalho() && Cabecalho()->Active() && !Q->Active()) Reabre(Q);
        if (antes) antes(Sender);
    };
}

void TF_Nota_Entrada_Detalhe_Novo::FormCreate(TObject* Sender) {
    TF_DetailGrid2::FormCreate(Sender);
    LblResultadoSefaz->SetCaption("");
    for (int i = 0; i < sfQuantidade; ++i)
        if (CriaSubFormNotaEntrada[i]) subForms_[i] = CriaSubFormNotaEntrada[i]();
    tamanho_form = 0;
    if (Fechamento) {
        // The shared sheets of the data module; the component rows look as the default table views.
        TcxGridTableViewStyleSheet* padrao = DataModule_Library ? DataModule_Library->Default : nullptr;
        // The styles are copied only when a default sheet exists. The assignments that follow pass
        // on a null sheet if the data module is absent.
        if (padrao) SubGrid->Styles = padrao->Styles;
        Fechamento->view_Conferencia->Styles.StyleSheet = padrao;
        Fechamento->view_RecepcaoFisica->Styles.StyleSheet = DataModule_Library ? DataModule_Library->Default2 : nullptr;
        Fechamento->view_RecepcaoFisicaDet->Styles.StyleSheet = SubGrid;
    }
    codigo_fornecedor_pesquisa_lupa = 0;
}

// ---------------------------------------------------------------- show

void TF_Nota_Entrada_Detalhe_Novo::FormShow(TObject* Sender) {
    // Nothing the show runs writes the settings or the catalogues: each value is read once.
    TLeituraUnicaCatalogos catalogos;
    // The order of this method matters. Flags are reset before the base class shows the form, the
    // queries are reread next, and the enabled states come last because they depend on rows and
    // settings read before. Several controls are set more than once, and the last call wins.
    TDataSet* cab = Cabecalho();
    // Held false while the show fills the screen and set to true only near the end.
    V_Carrega_CPF_CNPJ = false;
    SetWindowState(wsMaximized);
    v_credito_icms_ativo_permanente = 0;
    nao_gravou_detalhe = false;
    v_larguracoluna = 193;
    OnCommit = [this](bool Excluindo) { EnviaReclassificacaoWebHooks(Excluindo); };
    // The operation of a close, reopen or write-off belongs to the invoice it was made on: a
    // later opening must not post it again for another invoice.
    Tipo_Operacao.clear();
    EnviaWebHooks = "N";
    utiliza_registroc100 = vObrigatorioTituloPagar = vRealizaApontamentoRetornoNotaRemessa = 0;
    FirstTabField = DBEdit1;
    vCGCFornecedorold = Txt(cab, "CODIGO_FORNECEDOR");
    pnlPageControl2->SetHeight(95);
    TF_DetailGrid2::FormShow(Sender);

    quebraPeso = utilizaQuantidadeCaixa = vNFE_Produtor_Rural = vNF_Frete = 0;
    // 0 for an invoice being inserted and 1 for an existing one. PageControl1Change lets titles
    // control DBDateEdit1 only when this is 0.
    auxT = cab->State() == dsInsert ? 0 : 1;
    v_codigo_cliente_old = Num(cab, "CODIGO_CLIENTE");
    v_codigo_fornecedor_old = Num(cab, "CODIGO_FORNECEDOR");
    // An unset or non-numeric setting counts as 0. PageControl1Change generates missing items only
    // when the value is 1.
    GERAR_ITEM_ENTRADA = static_cast<int>(StrToIntDef(VarToStr(ValorConfiguracao("GERAR_ITEM_ENTRADA")), 0));

    // The parameter row belongs to a company, and the form may have shown an invoice of another
    // one before, so the query is closed, bound again and reopened at each show.
    Q_Parametros->Close();
    Q_Parametros->ParamByName("CODIGO_EMPRESA")->SetValue(cab->FieldByName("CODIGO_EMPRESA")->Value());
    Q_Parametros->Open();
    // The freight types of the company's NF-e layout.
    Q_ModalidadeFrete->Close();
    if (!TextoEmBranco(Q_ModalidadeFrete->SQL)) Q_ModalidadeFrete->Open();
    // These wait for their tab. Closing them now keeps LeAoMostrarAba from mistaking an earlier
    // invoice's open query for the current one.
    for (TQuery* q : lidasAoMostrarAba_) q->Close();
    for (TQuery* q : {Q_Ordem_Compra_Entregue, Q_Titulo_Pagar}) Reabre(q);
    // Raised only while Q_Item_Entrada is being reopened. The catch lowers it too, since a flag
    // left up by a failed open would still be set at later events.
    vSelecao = true;
    try {
        Reabre(Q_Item_Entrada);
    } catch (...) {
        vSelecao = false;
        throw;
    }
    vSelecao = false;
    Reabre(Q_Grid_Tributacao);
    ConfiguraAbaEnergia();
    if (Q_Grid_Tributacao->Active() && !Q_Grid_Tributacao->IsEmpty())
        Edit1->SetText(Q_Grid_Tributacao->FieldByName("codigo_natureza_operacao")->AsString());
    for (TQuery* q : {Q_Outra_Tributacao, Q_DistribuicaoCusto, q_DocumentosRelacionados}) Reabre(q);
    LiberaEdicaoControles(tsDocumentosRelacionados, Txt(cab, "SITUACAO") != "F" && Txt(cab, "SITUACAO") != "C");
    Reabre(Q_Total_Custo);
    // The CFOP check runs only for a header in edit state whose code is filled in and whose box
    // can take the focus. The other paths blank Label32 so that the text of the invoice shown
    // before does not remain.
    if (!Trim(Edit1->Text()).empty() && cab->State() == dsEdit) {
        if (Edit1->CanFocus()) Edit1Exit(Edit1);
        else Label32->SetCaption("");
    } else {
        Label32->SetCaption("");
    }
    PageControl1->SetActivePage(TabSheetItens);
    pgcConferencia->SetActivePageIndex(0);

    // Settings that move the number and document fields.
    bool complemento = VarToStr(ValorConfiguracao("VISUALIZA_NUMERO_COMPLEMENTO")) == "1";
    DBEdit30->SetVisible(complemento);
    Label29->SetVisible(complemento);
    // The two fields swap the positions 240 and 316 and the tab orders 3 and 4. Both branches set
    // every value, because the form may have been laid out the other way at an earlier show.
    // Whether DBEdit30 is visible was decided just above and is not changed here.
    if (VarToStr(ValorConfiguracao("Documento_Nota_Entrada")) == "1") {
        DBEdit25->SetVisible(true);
        DBEdit25->SetLeft(240);
        DBEdit25->SetTabOrder(3);
        DBEdit30->SetLeft(316);
        DBEdit30->SetTabOrder(4);
        Label29->SetVisible(DBEdit30->Visible());
    } else {
        DBEdit25->SetVisible(false);
        Label29->SetVisible(false);
        DBEdit30->SetLeft(240);
        DBEdit30->SetTabOrder(3);
        DBEdit25->SetLeft(316);
        DBEdit25->SetTabOrder(4);
    }
    tbsContabil->SetTabVisible(VarToStr(ValorConfiguracao("UTILIZA_OBJETO_CUSTO_ENTRADA")) == "1");

    bool devolvida = Txt(cab, "Origem") == "R";
    for (TControl* c : std::initializer_list<TControl*>{b_add_vencimento, b_modifica_vencimento, b_exclui_vencimento})
        c->SetEnabled(!devolvida && v_credito_icms_ativo_permanente == 0);
    grd_Titulo_Pagar->SetEnabled(true);
    GroupBox1->SetEnabled(!devolvida);
    b_add_item->SetEnabled(!devolvida);
    b_exclui_item->SetEnabled(!devolvida);

    // The settings were opened for this company above, and nothing since reads or moves them.
    parametrosDoShow_ = cab->FieldByName("CODIGO_EMPRESA")->Value();
    // Lowered before DBEdit28Exit and tested again further down: if the call leaves it raised,
    // utiliza_workflow is taken as already read and the workflow table is not queried a second
    // time.
    workflowDoShow_ = false;
    try {
        DBEdit28Exit(this);
    } catch (...) {
        // The marks describe this show only, so they are withdrawn on failure too. Otherwise a
        // later call of DBEdit28Exit would rely on settings read for an earlier invoice.
        parametrosDoShow_ = Variant::Null();
        workflowDoShow_ = false;
        throw;
    }
    parametrosDoShow_ = Variant::Null();

    bool insercao = cab->State() == dsInsert;
    for (TWinControl* c : std::initializer_list<TWinControl*>{DBEdit28, DBEdit31}) {
        c->SetEnabled(insercao);
        Cor(c, insercao);
    }
    b_categoria->SetEnabled(insercao);
    b_moeda->SetEnabled(insercao);
    if (insercao) {
        // Puts the focus on the first of these fields that can take it, in this order, since the
        // fields before it may be hidden or disabled.
        for (TWinControl* c : std::initializer_list<TWinControl*>{DBEdit28, DBEdtCNPJPessoa, DBEdit4, DBEdit25, DBEdit30, dbNFOrigem, dbSerieOrigem})
            if (c->CanFocus()) {
                c->SetFocus();
                break;
            }
    } else if (DBEdit4->CanFocus()) {
        DBEdit4->SetFocus();
    }

    std::string situacao = Txt(cab, "SITUACAO");
    // Needs both the situation V and a disabled b_reabrir. ativaDesativaTela applies the same
    // rule, so a change has to be made in both places.
    b_baixar->SetEnabled(situacao == "V" && !b_reabrir->Enabled());
    BaixarDivergncias1->SetEnabled(situacao == "V");
    ReabrirDivergncias1->SetEnabled(false);
    b_conferir_nota->SetEnabled(situacao != "C" && situacao != "R");
    btnProtocolo->SetEnabled(situacao == "F");
    Protocolo1->SetEnabled(situacao == "F");
    // The number as it was at opening. B_GravaClick compares the current number with it to decide
    // whether a change must go into the audit log, and does so only in edit state, as here.
    if (cab->State() == dsEdit) numero_antigo = Num(cab, "NOTA_ENTRADA");

    // Without a start date the cost box stays hidden. An existing invoice must also have an entry
    // date on or after it: entry on the start day itself shows the box, entry the day before hides
    // it. A new invoice is judged by the setting alone. PageControl1Change repeats the date rule
    // before generating costs.
    Variant inicioCusto = ValorConfiguracao("Data_Sistema_Custo_NE");
    if (insercao) {
        GrCusto->SetVisible(!inicioCusto.IsNullOrEmpty());
    } else {
        GrCusto->SetVisible(!inicioCusto.IsNullOrEmpty() && !Nulo(cab, "DATA_ENTRADA") &&
                            !(inicioCusto.AsFloat() > cab->FieldByName("DATA_ENTRADA")->AsFloat()));
    }

    plano_contas_unificado = StrToIntDef(VarToStr(ValorConfiguracao("plano_contas_unificado")), 0);
    pnDistribuicaoFinanceiraTopo->SetVisible(plano_contas_unificado == 1 && !TabSheetItens->TabVisible());
    lblEmpenho->SetCaption(plano_contas_unificado == 1 ? "Conta Contábil" : "Empenho");
    // Under the unified chart the budget item is the ledger account.
    grdCusto->Columns()->Items(0)->Title()->SetCaption(plano_contas_unificado == 1 ? "Conta Contábil" : "Empenho");
    if (cab->State() == dsEdit && plano_contas_unificado == 1) verifica_conta_contabil(cab->FieldByName("CODIGO_EMPENHO")->Value());

    if (!workflowDoShow_) {
        TConsultaTemp w("SELECT /*PRG #1754*/ NVL(ATIVO,0) ATIVO FROM KODRU_GER.GRUPO_WORKFLOW WHERE ID_TABELA_BASE = 1");
        // The query turns a null flag into 0, and the IsEmpty test does the same for a missing
        // row, so the workflow counts as unused in both cases.
        utiliza_workflow = w.q->IsEmpty() ? 0 : static_cast<int>(w.q->FieldByName("ATIVO")->AsInteger());
    }
    workflowDoShow_ = false;
    // This also affects saving: B_GravaClick asks for a requester only while this panel is
    // visible.
    panel_Solicitante->SetVisible(utiliza_workflow == 1 && obriga_ordem_compra == 0 && contrato_despesa == 0);
    if (tbsTransporte->TabVisible()) exibePlacaVeiculo(Num(cab, "UTILIZA_PLACA") == 1);

    valida_ordem_compra_animais = true;
    // The old and new values start out equal, so a difference between them later stems from
    // something done after this point.
    old_despesas_acessorias = new_despesas_acessorias = Num(cab, "DESPESAS_ACESSORIAS");
    old_total_produtos = new_total_produtos = Num(cab, "TOTAL_PRODUTOS");
    old_descontos = new_descontos = Num(cab, "DESCONTOS");

    bool paraguai = lista_.Q_ConfigKodru && Num(lista_.Q_ConfigKodru, "CODIGO_PAIS_EMPRESA") == 5860;
    GrIcmsIpi->SetCaption(paraguai ? "IVA" : "ICMS/IPI/PIS/COFINS/ISS");

    Reabre(Q_VerificaNotasReferenciadas);
    // Closed even when the invoice has no freight letter, because its open state decides below
    // whether gbCartaFrete is shown. Without this step the box of a previous invoice would stay.
    Q_CartaFrete->Close();
    if (!Nulo(cab, "SEQUENCIAL_CARTA_FRETE")) {
        Q_CartaFrete->ParamByName("SEQUENCIAL_CARTA_FRETE")->SetValue(cab->FieldByName("SEQUENCIAL_CARTA_FRETE")->Value());
        Q_CartaFrete->Open();
    }
    gbCartaFrete->SetVisible(Q_CartaFrete->Active());

    exibeCamposTransparentes();
    habilitaDesabilitaCampos();
    // F, C, R and O are the situations shown as read-only. PageControl1Change tests the same four
    // after each tab change, so the two lists must stay the same.
    ativaDesativaTela(situacao != "F" && situacao != "C" && situacao != "R" && situacao != "O");
    exibePageControlInferior();
    Q_EspecieSerie->Close();
    Q_EspecieSerie->ParamByName("CODIGO")->SetValue(cab->FieldByName("CODIGO_MODELO_DOCUMENTO")->Value());
    Q_EspecieSerie->Open();

    v_codigo_modelo_documento_old = Txt(cab, "CODIGO_MODELO_DOCUMENTO");
    v_sequencial_categoria_entrada_old = Num(cab, "SEQUENCIAL_CATEGORIA_ENTRADA");
    ErroChaveAcessoSefaz = "N";
    v_ChaveAcessoNfe.clear();
    SincronizaGerenciador = 0;
    SBResultadoSefazOk->SetVisible(false);
    SBResultadoSefazErro->SetVisible(false);
    SBConsultaSEFAZ->SetEnabled(false);
    SBSinconizaSEFAZ->SetEnabled(false);
    exibeConsultaChaveAcesso();
    AtualizaCamposEntidade();

    // Reads the flag and clears it in one step, so the jump to the conference tab happens once and
    // the next show stays on the items tab.
    if (std::exchange(encontrouDivergencia, false)) {
        PageControl1->SetActivePage(TabSheetConferencia);
        // Called directly so that the queries of the newly selected page are read before the user
        // sees it.
        PageControl1Change(PageControl1);
    }
    V_Carrega_CPF_CNPJ = true;
    if (Txt(cab, "SITUACAO_NOTA") != "O") {
        habilitaCabecalho(true);
    } else {
        habilitaCabecalho(false);
        ativaDesativaTela(false);
        // These captions must follow ativaDesativaTela(false), which writes the reopening text
        // unless SITUACAO is O. The branch itself is chosen by SITUACAO_NOTA, a different field,
        // so the two need not agree.
        b_conferir_nota->SetCaption("&Fechar Nota");
        FecharNota1->SetCaption("Fechar Nota");
    }
    LeRessarcimentoAutomatico(V_Ressarcimento_Automatico);
    if (Fechamento) Fechamento->verificaWorkflow();
    if (Abas) Abas->AoMostrar();
}

void TF_Nota_Entrada_Detalhe_Novo::LeRessarcimentoAutomatico(std::string& Valor) {
    Valor = RessarcimentoAutomaticoEmpresa(Cabecalho()->FieldByName("CODIGO_EMPRESA")->AsFloat());
}

// ---------------------------------------------------------------- close

void TF_Nota_Entrada_Detalhe_Novo::FormClose(TObject* Sender, TCloseAction& Action) {
    // The close can be refused at three points: the invoice total, the open divergences and the
    // base class. Nothing of the shared teardown below runs until all three have let it through,
    // so a refused close leaves the editor usable.
    TDataSet* cab = Cabecalho();
    // (the export invoices' rows read here when their tab was never shown)
    if (TabInvoice->TabVisible() && Abas && Abas->Invoice && !Q_NotaEntradaInvoice->Active()) Reabre(Q_NotaEntradaInvoice);
    if (TabInvoice->TabVisible() && Q_NotaEntradaInvoice->Active() && Abas && Abas->Invoice) {
        double soma = Abas->Invoice->SomaDespesas();
        // The tolerance absorbs the tiny errors of adding binary fractions: 0.1 plus 0.2 differs
        // from 0.3 by far less than this, while a difference of one cent is still reported.
        if (std::fabs(soma - Num(cab, "VALOR_TOTAL")) > 0.0000001 &&
            MessageDlg("A soma das despesas por Invoices deverá ser igual ao Valor total da Nota! Deseja continuar?",
                       mtConfirmation, mbYesNo) != mrYes) {
            Action = caNone;
            return;
        }
    }
    // An unset callback counts as no approval under way. During an approval the question about
    // open divergences is skipped.
    bool aprovacao = lista_.v_AprovacaoTituloPagar && lista_.v_AprovacaoTituloPagar();
    if (!aprovacao && Txt(cab, "SITUACAO") == "D" &&
        MessageDlg("Ainda possue(m) divergência(s) para esta nota. Deseja realmente sair?", mtConfirmation, mbYesNo) != mrYes) {
        Action = caNone;
        // The user chose to stay, so the header is put back into edit state for the divergences to
        // be worked on.
        CabecalhoEmEdicao();
        return;
    }
    TF_DetailGrid2::FormClose(Sender, Action);
    if (Action == caNone) return;
    if (Abas) Abas->AoFechar();
    // Closes every open query of the form, as FechaQueries does, with the class test above.
    for (int i = 0; i < ComponentCount(); ++i) {
        TComponent* c = Components(i);
        // The bit was set by a dynamic_cast on this same type, so the static_cast that follows
        // needs no further check.
        if (ClasseComponente(c) & kConsulta)
            if (auto* q = static_cast<TQuery*>(c); q->Active()) q->Close();
    }
    // The list shows the stored row again.
    if (cab && cab->Active()) {
        // The key has to be taken before the close, which discards the current row. Reopening
        // rereads the rows and loses the position, and Locate brings the cursor back to this
        // invoice. With a null key there is nothing to look for.
        Variant chave = cab->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value();
        cab->Close();
        cab->Open();
        if (!chave.IsNullOrEmpty()) cab->Locate("SEQUENCIAL_NOTA_ENTRADA", chave);
    }
    TimerSefaz->SetEnabled(false);
}

// ---------------------------------------------------------------- save and new

void TF_Nota_Entrada_Detalhe_Novo::B_GravaClick(TObject* Sender) {
    TDataSet* cab = Cabecalho();
    // Runs before SITUACAO is read, so the checks below see whatever situation this callback
    // leaves behind.
    if (Verifica_Divergencia) Verifica_Divergencia();
    std::string situacao = Txt(cab, "SITUACAO");
    bool auditar = false;
    // In F, C and R the checks, the attempt to close the invoice and the number audit are all
    // skipped. Grava and Close still run.
    if (situacao != "F" && situacao != "C" && situacao != "R") {
        // A requester is required only when the panel for it is visible, no row of
        // Q_Ordem_Compra_Entregue is at hand and no employee is recorded. The first page is
        // selected beforehand because Recusa focuses the field only if it can take the focus.
        if (GroupBox1->Visible() && panel_Solicitante->Visible() &&
            (!Q_Ordem_Compra_Entregue->Active() || Q_Ordem_Compra_Entregue->IsEmpty()) && Nulo(cab, "CODIGO_FUNCIONARIO")) {
            PageControl1->SetActivePageIndex(0);
            Recusa("Informe o solicitante da ordem de compra!", mtError, DBEdit11);
        }
        if (DBEdit1->Enabled() && DBEdit1->CanFocus()) DBEdit1->SetFocus();
        // Saving also tries to close the invoice, through the same callback as the button, unless
        // the divergences have been written off or the button is disabled.
        if (Nulo(cab, "DATA_BAIXA_DIVERGENCIA") && b_conferir_nota->Enabled() && b_conferir_notaClick) b_conferir_notaClick();
        // Decided before Grava because it relies on the header still being in edit state. An
        // invoice being inserted has no earlier number to compare and is not logged.
        if (cab->State() == dsEdit && Num(cab, "NOTA_ENTRADA") != numero_antigo) {
            TConsultaTemp u("select /*PRG #1754*/ user from dual");
            Usuario = u.q->Fields[0]->AsString();
            Log_Kodru = "(Alteração) Numero Antigo da Nota: " + FloatToStr(numero_antigo) + " - " +
                        "Numero Novo da Nota: " + FloatToStr(Num(cab, "NOTA_ENTRADA")) + " - Usuário: " + Usuario +
                        " - Data: " + DateToStr(DataHoraServidor());
            auditar = true;
        }
    }
    Grava();
    // The audit block commits on its own: it runs only once the invoice is stored, so a failed
    // save leaves no note of a change that never happened.
    if (auditar) RegistraLogAuditoria(Log_Kodru, "update", "F_Nota_Entrada_Detalhe");
    // This goes through FormClose, so its questions come after the invoice has been stored.
    // Answering that one wants to stay keeps the editor open but does not undo the save.
    Close();
    (void)Sender;
}

void TF_Nota_Entrada_Detalhe_Novo::B_NovoClick(TObject* Sender) {
    TDataSet* cab = Cabecalho();
    std::string situacao = Txt(cab, "SITUACAO");
    if (situacao != "F" && situacao != "C" && situacao != "R") {
        DBEdit1->SetEnabled(true);
        DBEdtCNPJPessoa->SetEnabled(true);
        if (DBEdtCNPJPessoa->CanFocus()) DBEdtCNPJPessoa->SetFocus();
        Edit1->SetText("");
        // As in saving, the current invoice is put through the close first, before the screen is
        // given over to a new one.
        if (Nulo(cab, "DATA_BAIXA_DIVERGENCIA") && b_conferir_nota->Enabled() && b_conferir_notaClick) b_conferir_notaClick();
        // SITUACAO is read again here, not taken from the variable above, because the close may
        // just have changed it. With D the user stays on this invoice: the header returns to edit
        // state and Abort stops the new one from being started.
        if (Txt(cab, "SITUACAO") == "D") {
            CabecalhoEmEdicao();
            Abort();
        }
    }
    ativaDesativaTela(true);
    TF_DetailGrid2::B_NovoClick(Sender);
    DBEdit5->SetColor(clWhite);
}

// Changes only how the amounts are shown, for example 1234.5 with a thousands separator and two
// decimals. The stored values are untouched, and a column the query lacks is skipped.
void TF_Nota_Entrada_Detalhe_Novo::Q_CartaFreteAfterOpen(TDataSet* DataSet) {
    for (const char* c : {"VALOR_CTE", "VALOR_CARTA_FRETE"})
        if (TField* f = DataSet->FindField(c)) f->DisplayFormat = "##,###,##0.00";
}

// ---------------------------------------------------------------- screen state

void TF_Nota_Entrada_Detalhe_Novo::ativaDesativaTela(bool Editavel) {
    // Works from the general to the particular: whole panels are locked or released first, then
    // single controls are corrected by situation, origin and import. Moving a correction above the
    // panel loops would let them overwrite it.
    TDataSet* cab = Cabecalho();
    std::string situacao = Txt(cab, "SITUACAO");
    if (Editavel || situacao == "O") {
        b_conferir_nota->SetCaption("&Fechar Nota");
        FecharNota1->SetCaption("Fechar Nota");
    } else {
        b_conferir_nota->SetCaption("&Reabrir Nota");
        FecharNota1->SetCaption("Reabrir Nota");
    }
    for (TWinControl* c : std::initializer_list<TWinControl*>{Panel1, Panel7, grbPesquisa, grd_ItensEntrada, Panel8, grdTributacao,
                                                              Panel13, Panel12, grdOutraTributacao, grdFrete, panelFrete,
                                                              pnDistribuicaoFinanceiraTopo, Panel16, grdCusto, grd_Titulo_Pagar,
                                                              pgcTitulos, Panel35, Panel3})
        LiberaEdicaoControles(c, Editavel);
    cbCampoPesq->SetEnabled(Editavel);
    b_del_tributacao->SetEnabled(Editavel);
    Edit1->SetEnabled(Editavel);
    // The loop above may just have released these buttons along with their panels, so they are
    // disabled again for this case.
    if (Editavel && v_credito_icms_ativo_permanente == 1)
        for (TControl* c : std::initializer_list<TControl*>{b_add_vencimento, b_modifica_vencimento, b_exclui_vencimento}) c->SetEnabled(false);
    for (TWinControl* c : std::initializer_list<TWinControl*>{TabSheetConferencia, TabSheetEquipamento, TabInvoice, Panel26})
        LiberaEdicaoControles(c, Editavel);
    // Decided by the category's manual entry setting and not by Editavel. An invoice without a
    // category leaves the related documents locked.
    if (situacao != "F") {
        bool manual = false;
        if (!Nulo(cab, "SEQUENCIAL_CATEGORIA_ENTRADA"))
            manual = VarToStr(BuscaValor("KODRU_MAT.CATEGORIA_NOTA_ENTRADA", "PERMITIR_DIGITACAO_MANUAL", "SEQUENCIAL_CATEGORIA_ENTRADA",
                                         "", cab->FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA")->Value())) == "1";
        LiberaEdicaoControles(tsDocumentosRelacionados, manual);
    }
    pnTopoEsquerdo->SetEnabled(Editavel);
    LiberaEdicaoControles(Panel22, Editavel);
    // On a locked screen these modify buttons are turned on again after their panels were locked.
    // The cost button is looked up by name and passed over if the form has none.
    if (!Editavel) {
        b_modifica_item->SetEnabled(true);
        if (auto* custo = dynamic_cast<TControl*>(FindComponent("b_ModificaCusto"))) custo->SetEnabled(true);
        b_modifica_vencimento->SetEnabled(v_credito_icms_ativo_permanente == 0);
    }
    b_baixar->SetEnabled(situacao == "V" && !b_reabrir->Enabled());
    BaixarDivergncias1->SetEnabled(situacao == "V");
    ReabrirDivergncias1->SetEnabled(false);
    btnProtocolo->SetEnabled(situacao == "F");
    Protocolo1->SetEnabled(situacao == "F");
    // True for the situations A and D. Besides the contract fields, it decides further down
    // whether b_add_ordem is available on an invoice that is not imported or is still being
    // inserted.
    bool contrato = situacao == "A" || situacao == "D";
    for (TControl* c : std::initializer_list<TControl*>{edtContrato, btnContrato, edtParcela, btnParcela, edtDataVencimento})
        c->SetEnabled(contrato);
    if (Q_Outra_Tributacao->Active() && !Q_Outra_Tributacao->IsEmpty()) {
        // A tax row with origin A can't be changed or deleted. The delete button also keeps its
        // earlier state in the condition, so a manual row does not switch it on again when
        // Editavel has turned it off.
        bool manual = Txt(Q_Outra_Tributacao, "ORIGEM") != "A";
        b_modifica_tributacao->SetEnabled(manual);
        b_del_tributacao->SetEnabled(manual && b_del_tributacao->Enabled());
    }
    // A stored imported invoice gets further panels locked whatever Editavel says. While it is
    // still being inserted it is treated like one that was not imported.
    if (Num(cab, "IMPORTADA") != 1 || cab->State() == dsInsert) {
        b_add_ordem->SetEnabled(contrato);
    } else {
        for (TWinControl* c : std::initializer_list<TWinControl*>{panel_propriedade, Panel25, PnlTransporte, tbsContabil, tbsEnergia,
                                                                  PnRecepcao, PnlContaCorrente, PnlQuantVol})
            LiberaEdicaoControles(c, false);
        b_add_item->SetEnabled(false);
        // An empty SITUACAO becomes a blank, so reading the first character is valid and the
        // invoice counts as none of the four situations below. DBEdit27 then stays open for typing
        // even on an imported invoice.
        char s = situacao.empty() ? ' ' : situacao[0];
        if (s != 'C' && s != 'F' && s != 'O' && s != 'R') {
            DBEdit27->SetEnabled(true);
            DBEdit27->SetReadOnly(false);
        }
        b_add_ordem->SetEnabled(false);
    }
    btnAdicionaOc->SetEnabled(groupOrdemCompraAnimais->Enabled());
    btnExcluiOc->SetEnabled(groupOrdemCompraAnimais->Enabled());
    RegraFinanceiraPeloCartao(Editavel, false);
}

// Reaches much further than the header: the walk covers the tab sheets and group boxes the form
// owns at the moment of the call. Three tabs, the items and the conference ones, keep their state.
void TF_Nota_Entrada_Detalhe_Novo::habilitaCabecalho(bool Habilita) {
    pnTopoEsquerdo->SetEnabled(Habilita);
    B_Grava->SetEnabled(Habilita);
    b_conferir_nota->SetEnabled(Habilita);
    btnProtocolo->SetEnabled(Habilita);
    for (int i = 0; i < ComponentCount(); ++i) {
        TComponent* c = Components(i);
        const unsigned char classe = ClasseComponente(c);
        if (classe & kAba) {
            auto* t = static_cast<TTabSheet*>(c);
            if (t->Name() != "TabSheetConferencia" && t->Name() != "tbsDivergenciaCompra" && t->Name() != "TabSheetItens")
                t->SetEnabled(Habilita);
        } else if (classe & kGrupo) {
            static_cast<TGroupBox*>(c)->SetEnabled(Habilita);
        }
    }
    // Set to true after the walk whatever the argument, so it stays available on a locked invoice.
    b_EnviarAnalise->SetEnabled(true);
}

void TF_Nota_Entrada_Detalhe_Novo::PageControl1Change(TObject*) {
    // Reached by the user's tab changes and also directly from FormShow. It does more than refresh
    // the view, since several pages save the header or run procedures that write rows.
    TDataSet* cab = Cabecalho();
    std::string situacao = Txt(cab, "SITUACAO");
    TTabSheet* page = PageControl1->ActivePage();
    const Variant chave = cab->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value();
    // The block commits by itself, so the generated items remain in the database even if the user
    // later abandons the edit.
    auto geraItens = [&] {
        Executa("BEGIN kodru_mat.pkg_item_entrada.gera_item_entrada(:sequencial_nota); COMMIT; END;", {{"sequencial_nota", chave}});
    };
    Reabre(Q_VerificaNotasReferenciadas);
    if (page == TabSheetImpostos && GrIcmsIpi->Visible()) {
        TConsultaTemp linhas("SELECT COUNT(*) FROM KODRU_MAT.TRIBUTACAO_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :N", {{"N", chave}});
        // Tax lines are generated only when the invoice has none, so coming back to the tab does
        // not regenerate lines that already exist.
        if (linhas.q->Fields[0]->AsInteger() == 0)
            Executa("BEGIN kodru_mat.pkg_tributacao_entrada.gera_tributacao_item(:sequencial_nota); COMMIT; END;",
                    {{"sequencial_nota", chave}});
        TConsultaTemp cfops("SELECT DISTINCT CODIGO_NATUREZA_OPERACAO FROM KODRU_MAT.TRIBUTACAO_ENTRADA "
                            "WHERE SEQUENCIAL_NOTA_ENTRADA = :N ORDER BY CODIGO_NATUREZA_OPERACAO",
                            {{"N", chave}});
        Edit1->Items()->Clear();
        for (cfops.q->First(); !cfops.q->Eof(); cfops.q->Next()) Edit1->Items()->Add(cfops.q->Fields[0]->AsString());
        // The list is sorted, so the first code is the lowest: with 1102 and 2102 the box starts
        // at 1102. With no codes the text is empty, and atualizaTributacaoCFOP then returns
        // without doing anything.
        Edit1->SetText(Edit1->Items()->Count() > 0 ? Edit1->Items()->Strings(0) : std::string());
        if (Trim(Edit1->Text()).empty()) Label32->SetCaption("");
        atualizaTributacaoCFOP(this);
    }
    if (page == TabSheetItens) {
        Reabre(Q_Item_Entrada);
        // Needs an empty item list and the setting at 1. The header is saved first, except in
        // situation F, so that the procedure works from current values, and the query is reopened
        // to pick up the new rows.
        if (Q_Item_Entrada->Active() && Q_Item_Entrada->IsEmpty() && GERAR_ITEM_ENTRADA == 1) {
            if (situacao != "F") GravaEVoltaEdicao();
            geraItens();
            Reabre(Q_Item_Entrada);
        }
        cbCampoPesq->SetItemIndex(0);
        edtPesq->SetText("");
        if (TabSheetItens->Enabled() && edtPesq->CanFocus()) edtPesq->SetFocus();
        if (view_ItensEntrada)
            if (TcxGridColumn* remessa = view_ItensEntrada->GetColumnByFieldName("NOTA_REMESSA"))
                remessa->SetVisible(vRealizaApontamentoRetornoNotaRemessa == 1);
    }
    if (Fechamento)
        Fechamento->AjustaBandasRecepcao(solicita_boletim_ocorrencia == 1 && page == TabSheetConferencia, v_larguracoluna);
    habilitaDesabilitaCampos();
    if (page == TabSheetEquipamento) Reabre(Q_HistoricoEquip);
    if (page == TabSheetCusto) {
        if (situacao != "F") GravaEVoltaEdicao();
        Variant inicio = ValorConfiguracao("Data_Sistema_Custo_NE");
        // The same date rule as in FormShow, evaluated anew because the entry date may have been
        // changed since. When it excludes the invoice, the box is hidden and the cost procedure is
        // not run.
        bool semCusto = inicio.IsNullOrEmpty() || Nulo(cab, "DATA_ENTRADA") || inicio.AsFloat() > cab->FieldByName("DATA_ENTRADA")->AsFloat();
        GrCusto->SetVisible(!semCusto);
        if (!semCusto)
            Executa("BEGIN KODRU_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_NOTA_FRETE(:SEQUENCIAL_NOTA_ENTRADA); COMMIT; END;",
                    {{"SEQUENCIAL_NOTA_ENTRADA", cab->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value()}});
        // Reread after the procedure, since rows fetched before it would not include the costs it
        // has just generated.
        Reabre(Q_DistribuicaoCusto);
        Reabre(Q_Total_Custo);
        if (tbsTituloReceber->TabVisible()) Reabre(Q_Titulo_Compensacao);
    }
    // The tax-line buttons; an invoice whose items tab stays hidden gets its items from its tax
    // lines every time.
    if (Q_Grid_Tributacao->Active() && Itens && Itens->Tributacao) Itens->Tributacao->ds_grid_tributacaoDataChange();
    if (!TabSheetItens->TabVisible() && Q_Grid_Tributacao->Active() && !Q_Grid_Tributacao->IsEmpty()) geraItens();
    // For an invoice opened as new, only titles lock this field. This overrides
    // habilitaDesabilitaCampos, called above, which locks it for items as well.
    if (auxT == 0) {
        bool comTitulos = Q_Titulo_Pagar->Active() && !Q_Titulo_Pagar->IsEmpty();
        DBDateEdit1->SetEnabled(!comTitulos);
        DBDateEdit1->SetReadOnly(comTitulos);
    }
    if (page == TabSheetImpostos) Reabre(Q_Outra_Tributacao);
    ativaDesativaTela(situacao != "F" && situacao != "C" && situacao != "R" && situacao != "O");
    Panel13->SetVisible(false);
    if (page == TabSheetCusto) Reabre(Q_Titulo_Pagar);
    if (page == tsDocumentosRelacionados && Abas && Abas->Documentos) Abas->Documentos->AoMudarAba();
    if (Fechamento) {
        if (page == TabSheetConferencia) {
            // The queries come first, so that the level, the positioning and the page handler
            // below meet the rows as they are now.
            Reabre(Q_Compra);
            Reabre(Q_DivergenciaRecepcaoFisica);
            Reabre(Q_DivergenciaRecepcaoFisicaDet);
            Fechamento->lvl_RecepcaoFisica2->Visible = existemItensCompostos();
            Fechamento->PosicionaRecepcao();
            Fechamento->pgcConferenciaChange(this);
        }
        Fechamento->verificaWorkflow();
    }
}

// Does nothing without a CFOP in the box or without the tax helper, so callers need not test
// either.
void TF_Nota_Entrada_Detalhe_Novo::atualizaTributacaoCFOP(TObject*) {
    if (Trim(Edit1->Text()).empty() || !Itens || !Itens->Tributacao) return;
    Itens->Tributacao->AtualizaAba();
}

// Once the invoice has items or titles, the fields that identify it are locked. A closed query
// counts as having no rows, so both queries should be read before this is called or the fields
// stay open.
void TF_Nota_Entrada_Detalhe_Novo::habilitaDesabilitaCampos() {
    bool movimentada = (Q_Item_Entrada->Active() && !Q_Item_Entrada->IsEmpty()) ||
                       (Q_Titulo_Pagar->Active() && !Q_Titulo_Pagar->IsEmpty());
    for (TWinControl* c : std::initializer_list<TWinControl*>{DBEdit25, DBEdit30, DBEdit1, DBEdtCNPJPessoa, DBEdit31, DBEdit2, DBEdit3,
                                                              DBDateEdit1, dbDataEmissao})
        c->SetEnabled(!movimentada);
    // DBEdit4 also follows DBEdit28, which FormShow enables only during an insert. Its state
    // therefore depends on DBEdit28 having been set earlier.
    DBEdit4->SetEnabled(!movimentada && DBEdit28->Enabled());
    DBDateEdit1->SetReadOnly(movimentada);
    dbDataEmissao->SetReadOnly(movimentada);
}

// The lower pages are shown if at least one of the three tabs is visible, so this has to run after
// those tabs have been set; FormShow calls it after handling the accounting and energy tabs.
void TF_Nota_Entrada_Detalhe_Novo::exibePageControlInferior() {
    pnlPageControl2->SetVisible(tbsTransporte->TabVisible() || tbsContabil->TabVisible() || tbsEnergia->TabVisible());
}

// The energy tab is shown for four document models only. For the others its two columns are put
// back to 0, and only while the header is being edited or inserted.
void TF_Nota_Entrada_Detalhe_Novo::ConfiguraAbaEnergia() {
    TDataSet* cab = Cabecalho();
    std::string modelo = Txt(cab, "CODIGO_MODELO_DOCUMENTO");
    if (modelo != "06" && modelo != "28" && modelo != "29" && modelo != "66") {
        // An empty column already reads 0: it is left alone, so that opening an invoice does not
        // count as a change.
        if (EmEdicao())
            for (const char* c : {"CODIGO_TIPO_LIGACAO", "CODIGO_GRUPO_TENSAO"})
                if (Num(cab, c) != 0) Poe(cab, c, Variant(0));
        tbsEnergia->SetTabVisible(false);
        return;
    }
    tbsEnergia->SetTabVisible(true);
    TConsultaTemp p("SELECT CODIGO_TIPO_LIGACAO, CODIGO_GRUPO_TENSAO FROM KODRU_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = :E",
                    {{"E", cab->FieldByName("CODIGO_EMPRESA")->Value()}});
    // The company's defaults are written only while the header can be edited, and only over a 0
    // with a value above 0. With a default of 2, a field at 0 becomes 2 and a field at 3 stays at
    // 3.
    if (p.q->IsEmpty() || !EmEdicao()) return;
    for (const char* campo : {"CODIGO_TIPO_LIGACAO", "CODIGO_GRUPO_TENSAO"})
        if (Num(cab, campo) == 0 && Num(p.q, campo) > 0) Poe(cab, campo, p.q->FieldByName(campo)->Value());
}

// ---------------------------------------------------------------- services

bool TF_Nota_Entrada_Detalhe_Novo::VerificaInventarioFinalizado(const std::string& Operacao) {
    return VerificaInventarioFinalizadoNota(Num(Cabecalho(), "SEQUENCIAL_NOTA_ENTRADA"), Operacao);
}

// Acts only when the company's setting is 1; a null setting or a missing parameter row leaves the
// titles alone. The titles removed are those linked to this invoice's tax lines that match the two
// type codes and have a rate differential. Unlike the procedure blocks above, the statement
// carries no COMMIT of its own.
void TF_Nota_Entrada_Detalhe_Novo::excluiTitulosDifal(double codigo_empresa, double sequencial_nota_entrada) {
    TConsultaTemp p("SELECT NVL(GERAR_TITULO_PAGAR_DIFAL,0) G FROM KODRU_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = :E",
                    {{"E", Variant(codigo_empresa)}});
    if (p.q->IsEmpty() || p.q->FieldByName("G")->AsInteger() != 1) return;
    Executa(
        "DELETE FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_NOTA_ENTRADA = :N AND SEQUENCIAL_TRIBUTACAO_ENTRADA IN "
        "(SELECT T.SEQUENCIAL_TRIBUTACAO_ENTRADA FROM KODRU_MAT.TRIBUTACAO_ENTRADA T WHERE T.SEQUENCIAL_NOTA_ENTRADA = :N "
        "AND T.CODIGO_TIPO_TRIBUTACAO = 4 AND T.CODIGO_TIPO_IMPOSTO = 1 AND T.DIFERENCIAL_ALIQUOTA IS NOT NULL)",
        {{"N", Variant(sequencial_nota_entrada)}});
}

// Four places when asked for 4, and two for any other number, including 0 or 3. Halves go to the
// even digit: 0.125 becomes 12.5, then 12, then 0.12, while 0.375 becomes 37.5, then 38, then
// 0.38.
double ArredondaValor(unsigned char casas, double valor) {
    double escala = casas == 4 ? 10000.0 : 100.0;
    return std::nearbyint(valor * escala) / escala;  // the default rounding mode: halves to even
}

// An unknown state gives an empty string, not an error, so the caller has to test for it.
// UFCodigoOrgaoSefaz does the reverse lookup on the same table.
std::string CodigoOrgaoSefazUF(const std::string& uf) {
    TConsultaTemp q("select codigo_orgao_sefaz from kodru_mat.estado where uf = :puf", {{"puf", Variant(uf)}});
    return q.q->IsEmpty() ? std::string() : q.q->Fields[0]->AsString();
}

// Takes the first row found for the code and returns an empty string when there is none.
std::string UFCodigoOrgaoSefaz(int codigo) {
    TConsultaTemp q("select uf from kodru_mat.estado where codigo_orgao_sefaz = :pcodigo_orgao_sefaz",
                    {{"pcodigo_orgao_sefaz", Variant(codigo)}});
    return q.q->IsEmpty() ? std::string() : q.q->Fields[0]->AsString();
}
