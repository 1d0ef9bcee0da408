/*
 * Shows the tax lines of one inbound invoice in the editor's grid, rebuilds the generated ones in
 * the database and lets lines be typed by hand. TTributacaoNotaEntrada wires the editor's query,
 * buttons and menu. It creates the line form on first use and fills or stamps a line when it is
 * inserted and posted. ORIGEM decides what may happen to a line: "A" lines are replaced by a
 * regeneration, while "M" lines survive it and can be edited. The CFOP box is shared state: its
 * code is written into every line posted, and the grid moves the box to the line in use.
 */
#include "src/invoices/U_Nota_Entrada_Detalhe_Tributacao.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "src/core/C_Global_Form.h"
#include "src/core/U_KODRU.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo_Comum.h"
#include "src/invoices/U_Nota_Entrada_Fechamento.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"

using namespace nota_entrada_detalhe;

// Points at the line form made by EditorLinha and stays null until a line is first added or
// removed.
TF_Nota_Entrada_Detalhe_Tributacao_Novo* F_Nota_Entrada_Detalhe_Tributacao_Novo = nullptr;

namespace {

// Type 1 is labelled IVA when the configured country is 5860; any other country, or no
// configuration row, gives ICMS. Type 11 (ISS) is listed only when :frete is 0 or null. The order
// follows the label, not the code: COFINS, ICMS or IVA, IPI, ISS, PIS.
const char* const kSelecao =
    "SELECT /*PRG #1754*/ V.*,\n"
    "       DECODE(V.CODIGO_TIPO_IMPOSTO, 1, DECODE(NVL((SELECT C.CODIGO_PAIS_EMPRESA FROM KODRU.CONFIG_KODRU C), 0), 5860, 'IVA', 'ICMS'),\n"
    "              2, 'IPI', 3, 'PIS', 4, 'COFINS', 11, 'ISS') TIPO_IMPOSTO\n"
    "  FROM KODRU_MAT.V_TRIBUTACAO_ENTRADA V\n"
    " WHERE V.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada\n"
    "   AND V.CODIGO_TIPO_TRIBUTACAO IN (1, 2, 3, 4, 5)\n"
    "   AND (V.CODIGO_TIPO_IMPOSTO IN (1, 2, 3, 4) OR (V.CODIGO_TIPO_IMPOSTO = 11 AND NVL(:frete, 0) = 0))\n"
    " ORDER BY TIPO_IMPOSTO";

// The grid reads a view, so its changes reach the table through these three statements. Parameters
// take the names of the dataset's fields, and the OLD_ prefix gives the value from before the
// edit, so the row is found by the key it was read with.
const char* const kModifica =
    "UPDATE KODRU_MAT.TRIBUTACAO_ENTRADA SET SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA,"
    " CODIGO_TIPO_IMPOSTO = :CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO = :CODIGO_TIPO_TRIBUTACAO,"
    " CODIGO_NATUREZA_OPERACAO = :CODIGO_NATUREZA_OPERACAO, BASE_CALCULO = :BASE_CALCULO, ALIQUOTA = :ALIQUOTA,"
    " IMPOSTO_CREDITADO = :IMPOSTO_CREDITADO, OBSERVACOES = :OBSERVACOES, REDUCAO_BASE_ICMS = :REDUCAO_BASE_ICMS,"
    " IMPOSTO_CALCULADO = :IMPOSTO_CALCULADO, ID_TRIBUTACAO_BASE = :ID_TRIBUTACAO_BASE,"
    " ALIQUOTA_ICMS_CORRESP = :ALIQUOTA_ICMS_CORRESP"
    " WHERE SEQUENCIAL_TRIBUTACAO_ENTRADA = :OLD_SEQUENCIAL_TRIBUTACAO_ENTRADA";
// ORIGEM is written only here; kModifica leaves it out, so editing a line cannot turn a manual one
// into a generated one.
const char* const kInsere =
    "INSERT INTO KODRU_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_TRIBUTACAO_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_TIPO_IMPOSTO,"
    " CODIGO_TIPO_TRIBUTACAO, CODIGO_NATUREZA_OPERACAO, BASE_CALCULO, ALIQUOTA, IMPOSTO_CREDITADO, OBSERVACOES,"
    " REDUCAO_BASE_ICMS, ID_TRIBUTACAO_BASE, ALIQUOTA_ICMS_CORRESP, ORIGEM) VALUES (:SEQUENCIAL_TRIBUTACAO_ENTRADA,"
    " :SEQUENCIAL_NOTA_ENTRADA, :CODIGO_TIPO_IMPOSTO, :CODIGO_TIPO_TRIBUTACAO, :CODIGO_NATUREZA_OPERACAO, :BASE_CALCULO,"
    " :ALIQUOTA, :IMPOSTO_CREDITADO, :OBSERVACOES, :REDUCAO_BASE_ICMS, :ID_TRIBUTACAO_BASE, :ALIQUOTA_ICMS_CORRESP, :ORIGEM)";
const char* const kExclui =
    "DELETE FROM KODRU_MAT.TRIBUTACAO_ENTRADA WHERE SEQUENCIAL_TRIBUTACAO_ENTRADA = :OLD_SEQUENCIAL_TRIBUTACAO_ENTRADA";

// A null dataset counts as not being edited, so a caller such as DBEdit2Exit can pass MainTable
// without testing it first.
bool EmEdicao(TDataSet* d) { return d && (d->State() == dsEdit || d->State() == dsInsert); }

// Gives 0 both for an empty box and for text that is not a number; " 1102 " gives 1102.
// Q_Grid_TributacaoBeforePost stores this result as the line's CFOP.
double CFOPDaCaixa(TF_Nota_Entrada_Detalhe_Novo& E) {
    std::string t = Trim(E.Edit1->Text());
    return t.empty() ? 0 : StrToFloatDef(t, 0);
}

}  // namespace

// Deletes the generated lines before the package builds them again, since leaving them would mix
// old and new lines. A null ORIGEM counts as "A" here: of three lines with "A", null and "M", only
// the "M" one remains.
void RegeneraTributacaoNota(double SequencialNota) {
    Executa("delete /*PRG# 4488*/ kodru_mat.tributacao_entrada where SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA\n"
            "  and nvl(origem,'A') = 'A' ",
            {{"SEQUENCIAL_NOTA_ENTRADA", Variant(SequencialNota)}});
    // The block commits by itself, so once it succeeds a caller can no longer roll the
    // regeneration back.
    Executa("BEGIN\n kodru_mat.pkg_tributacao_entrada.gera_tributacao_item(:sequencial_nota);\n  COMMIT; \nEND;",
            {{"sequencial_nota", Variant(SequencialNota)}});
}

// Finds the standard remark for a CFOP, tax and tax treatment. A row without a company matches
// every company, because NVL puts the requested one in its place. With no row the result is an
// empty string, not null.
Variant Observacao_Imposto(double Codigo_empresa, double Tipo_Tributacao, double Tipo_Imposto, double cfop) {
    TConsultaTemp q("SELECT /*PRG #1754*/ OBSERVACAO FROM KODRU_MAT.OBSERVACAO_IMPOSTO WHERE SEQUENCIAL_NATUREZA_OPERACAO = :CFOP "
                    "AND CODIGO_TIPO_IMPOSTO = :TIPO_IMPOSTO AND CODIGO_TIPO_TRIBUTACAO = :TIPO_TRIBUTACAO "
                    "AND NVL(CODIGO_EMPRESA,:CODIGO_EMPRESA) = :CODIGO_EMPRESA",
                    {{"CFOP", Variant(cfop)}, {"TIPO_IMPOSTO", Variant(Tipo_Imposto)}, {"TIPO_TRIBUTACAO", Variant(Tipo_Tributacao)},
                     {"CODIGO_EMPRESA", Variant(Codigo_empresa)}});
    if (q.q->IsEmpty()) return Variant("");
    return Variant(q.q->Fields[0]->AsString());
}

// ---------------------------------------------------------------- line editor

TF_Nota_Entrada_Detalhe_Tributacao_Novo::TF_Nota_Entrada_Detalhe_Tributacao_Novo(TComponent* AOwner, TF_Nota_Entrada_Detalhe_Novo& Editor)
    : TF_DetailGrid2(AOwner), E(Editor) {
    SetName("F_Nota_Entrada_Detalhe_Tributacao_Novo");
    SetCaption("Nota Entrada Tributação Detalhe ");
    PnlTributacao = NovoComponente<TPanel>(this, this, "PnlTributacao");
    // Binds each box to the grid's own data source, so typing here changes the current grid line
    // directly and there is nothing to copy back.
    auto edit = [this](const std::string& nome, const std::string& campo) {
        auto* e = NovoComponente<TDBEdit>(this, PnlTributacao, nome);
        e->SetDataSource(E.ds_grid_tributacao);
        e->SetDataField(campo);
        e->SetTabStop(true);
        return e;
    };
    DBEdit1 = edit("DBEdit1", "BASE_CALCULO");
    cx = NovoComponente<TDBRadioGroup>(this, PnlTributacao, "cx");
    cx->SetCaption("Tipo");
    for (const char* s : {"Tributado", "Isentas", "Outras", "Diferença", "Substituição Tributária"}) cx->Items()->Add(s);
    // Values pair with the captions above by position, so both lists must keep the same order. The
    // stored code is the index plus one: "Outras" has index 2 and stores 3.
    for (const char* s : {"1", "2", "3", "4", "5"}) cx->Values()->Add(s);
    cx->SetDataSource(E.ds_grid_tributacao);
    cx->SetDataField("CODIGO_TIPO_TRIBUTACAO");
    rtipoimposto = NovoComponente<TDBRadioGroup>(this, PnlTributacao, "rtipoimposto");
    rtipoimposto->SetCaption("Tipo Imposto");
    rtipoimposto->Items()->Add("ICMS");
    rtipoimposto->Items()->Add("IPI");
    rtipoimposto->Values()->Add("1");
    rtipoimposto->Values()->Add("2");
    rtipoimposto->SetDataSource(E.ds_grid_tributacao);
    rtipoimposto->SetDataField("CODIGO_TIPO_IMPOSTO");
    DBEdit2 = edit("DBEdit2", "ALIQUOTA");
    DBEdit3 = edit("DBEdit3", "IMPOSTO_CREDITADO");
    DBEdit4 = edit("DBEdit4", "ALIQUOTA_ICMS_CORRESP");
    DBEdit5 = edit("DBEdit5", "OBSERVACOES");
    Empilha({DBEdit1, cx, rtipoimposto, DBEdit2, DBEdit3, DBEdit4, DBEdit5});
    Rotulos(this, {{DBEdit1, "Base Cálculo"},
                   {DBEdit2, "Alíquota"},
                   {DBEdit3, "Valor Imposto"},
                   {DBEdit4, "Alíquota Correspondente"},
                   {DBEdit5, "Observações"}});
    DBEdit2->OnExit = [this](TObject* s) { DBEdit2Exit(s); };
    cx->OnExit = [this](TObject* s) { cxExit(s); };
    // Picking "Diferença" (index 3) falls back to index 1, which stores 2. The Enabled and
    // edit-state tests keep the rule away from lines that are only being viewed, whose types 1, 4
    // or 5 must stay as they are.
    cx->OnClick = [this](TObject*) {
        // Only "Isentas" and "Outras" may be typed on a manual line.
        if (cx->Enabled() && MainTable && EmEdicao(MainTable) && cx->ItemIndex() != 1 && cx->ItemIndex() != 2) cx->SetItemIndex(1);
    };
    // On a line being inserted this also puts the treatment back to 2, because ConfiguraControles
    // writes it on every call.
    rtipoimposto->OnClick = [this](TObject*) { ConfiguraControles(); };
    // Leaving the panel saves the line and closes.
    PnlTributacao->OnExit = [this](TObject*) {
        if (MainTable && EmEdicao(MainTable)) B_GravaClick(this);
    };
    FirstTabField = DBEdit1;
}

void TF_Nota_Entrada_Detalhe_Tributacao_Novo::FormShow(TObject* Sender) {
    FirstTabField = DBEdit1;
    TF_DetailGrid2::FormShow(Sender);
    TDataSet* d = MainTable;
    if (d && EmEdicao(d)) {
        double tipo = Num(d, "CODIGO_TIPO_IMPOSTO");
        if (tipo != 1 && tipo != 2) {
            Poe(d, "CODIGO_TIPO_IMPOSTO", Variant(1));
            Poe(d, "CODIGO_TIPO_TRIBUTACAO", Variant(1));
        }
    }
    // Has to come last: it reads the state the base form left the dataset in, and on an insert its
    // treatment 2 replaces the 1 set just above.
    ConfiguraControles();
}

void TF_Nota_Entrada_Detalhe_Tributacao_Novo::B_NovoClick(TObject* Sender) {
    TF_DetailGrid2::B_NovoClick(Sender);
    rtipoimposto->SetEnabled(true);
}

// Opens the controls for a line being inserted, or for one in edit whose ORIGEM is "M". A
// generated line, a freight invoice (EH_FRETE other than 0) or a dataset that is only browsing
// gets them locked.
void TF_Nota_Entrada_Detalhe_Tributacao_Novo::ConfiguraControles() {
    TDataSet* d = MainTable;
    bool frete = Num(E.Cabecalho(), "EH_FRETE") != 0;
    bool inserindo = d && d->State() == dsInsert;
    bool editavel = !frete && d && (inserindo || (d->State() == dsEdit && Txt(d, "ORIGEM") == "M"));
    if (editavel) {
        for (TWinControl* c : std::initializer_list<TWinControl*>{DBEdit1, cx, rtipoimposto, DBEdit4, DBEdit5}) {
            c->SetEnabled(true);
            Cor(c, true);
        }
        // Rate and tax value stay locked even on a manual line, so a new one keeps the zeros given
        // by Q_Grid_TributacaoAfterInsert.
        for (TWinControl* c : std::initializer_list<TWinControl*>{DBEdit2, DBEdit3}) {
            c->SetEnabled(false);
            Cor(c, false);
        }
        if (inserindo) Poe(d, "CODIGO_TIPO_TRIBUTACAO", Variant(2));
    } else {
        // DBEdit5 is not in this list, so the remarks box keeps whatever state it already had.
        for (TWinControl* c : std::initializer_list<TWinControl*>{DBEdit1, cx, rtipoimposto, DBEdit2, DBEdit3, DBEdit4}) {
            c->SetEnabled(false);
            Cor(c, false);
        }
    }
}

// The rate is a percentage: a base of 1000 at 18 gives 180. No rounding is done here.
void TF_Nota_Entrada_Detalhe_Tributacao_Novo::DBEdit2Exit(TObject*) {
    TDataSet* d = MainTable;
    if (!EmEdicao(d)) return;
    Poe(d, "IMPOSTO_CREDITADO", Variant(Num(d, "ALIQUOTA") * Num(d, "BASE_CALCULO") / 100));
}

// Looks the remark up again once the treatment is chosen, replacing what the new line had.
// Existing lines are left alone so that their stored remarks are not overwritten.
void TF_Nota_Entrada_Detalhe_Tributacao_Novo::cxExit(TObject*) {
    TDataSet* d = MainTable;
    if (!d || d->State() != dsInsert) return;
    Poe(d, "OBSERVACOES", Observacao_Imposto(Num(E.Cabecalho(), "CODIGO_EMPRESA"), Num(d, "CODIGO_TIPO_TRIBUTACAO"),
                                              Num(d, "CODIGO_TIPO_IMPOSTO"), CFOPDaCaixa(E)));
}

// ---------------------------------------------------------------- the tab

TTributacaoNotaEntrada::TTributacaoNotaEntrada(TF_Nota_Entrada_Detalhe_Novo& Editor) : TComponent(&Editor), E(Editor) {
    SetName("Tributacao");
    TQuery* q = E.Q_Grid_Tributacao;
    q->SQL.SetText(kSelecao);
    // Posted lines are held in memory until the updates are applied, and are then written through
    // UpdateSQL1. Closing the query before that drops them.
    q->CachedUpdates = true;
    UpdateSQL1 = NovoComponente<TUpdateSQL>(this, nullptr, "UpdateSQL1");
    UpdateSQL1->ModifySQL.SetText(kModifica);
    UpdateSQL1->InsertSQL.SetText(kInsere);
    UpdateSQL1->DeleteSQL.SetText(kExclui);
    q->SetUpdateObject(UpdateSQL1);
    // Sets :frete at every open, whoever asks for it. The invoice number is not set here:
    // AtualizaAba sets it, and a plain Close and Open reuses the last one.
    q->BeforeOpen = [this](TDataSet*) {
        if (TParam* p = E.Q_Grid_Tributacao->Params.FindParam("frete")) p->SetValue(Variant(Num(E.Cabecalho(), "EH_FRETE")));
    };
    // The fields are made again at every open (the show, the tab's refresh, the CFOP box's check):
    // each open gives them their formats.
    q->AfterOpen = [](TDataSet* d) {
        for (const char* c : {"ALIQUOTA", "ALIQUOTA_ICMS_CORRESP"})
            if (TField* f = d->FindField(c)) f->DisplayFormat = "#,###,###,##0.0000";
        for (const char* c : {"BASE_CALCULO", "IMPOSTO_CREDITADO"})
            if (TField* f = d->FindField(c)) f->DisplayFormat = "#,###,###,##0.00";
    };
    q->AfterInsert = [this](TDataSet* d) { Q_Grid_TributacaoAfterInsert(d); };
    q->BeforePost = [this](TDataSet* d) { Q_Grid_TributacaoBeforePost(d); };
    E.ds_grid_tributacao->OnDataChange = [this](TObject*, TField*) { ds_grid_tributacaoDataChange(); };
    for (auto [b, dica] : std::initializer_list<std::pair<TSpeedButton*, const char*>>{
             {E.b_adiciona_tributacao, "Adiciona registro"}, {E.b_exclui_tributacao, "Exclui registro"}}) {
        b->SetHint(dica);
        b->SetShowHint(true);
    }
    // The tax buttons' panel is hidden; the grid's menu presses them.
    PopupMenu5 = NovoComponente<TPopupMenu>(&E, nullptr, "PopupMenu5");
    NovoItemMenu(&E, PopupMenu5, "AdicionaTributacao1", "Adiciona", "Insert")->OnClick = [this](TObject*) { E.b_adiciona_tributacao->Click(); };
    NovoItemMenu(&E, PopupMenu5, "ExcluiTributacao1", "Exclui", "Ctrl+Del")->OnClick = [this](TObject*) { E.b_exclui_tributacao->Click(); };
    E.grdTributacao->SetPopupMenu(PopupMenu5);
    E.b_gera_tributacao->OnClick = [this](TObject*) { b_gera_tributacaoClick(); };
    E.b_adiciona_tributacao->OnClick = [this](TObject*) { b_adiciona_tributacaoClick(); };
    E.b_exclui_tributacao->OnClick = [this](TObject*) { b_exclui_tributacaoClick(); };
    E.grdTributacao->OnCellClick = [this](TColumn*) { view_TributacaoCellClick(); };
}

double TTributacaoNotaEntrada::Nota() const { return Num(E.Cabecalho(), "SEQUENCIAL_NOTA_ENTRADA"); }

// Creates the form once and registers it with the editor as the tax sub-form. The editor is its
// owner, so nothing here deletes it.
TF_Nota_Entrada_Detalhe_Tributacao_Novo* TTributacaoNotaEntrada::EditorLinha() {
    if (!linha_) {
        linha_ = new TF_Nota_Entrada_Detalhe_Tributacao_Novo(&E, E);
        F_Nota_Entrada_Detalhe_Tributacao_Novo = linha_;
        E.InstalaSubForm(sfTributacao, linha_);
    }
    return linha_;
}

// Points both queries at the current invoice and reads them again. The Close is needed because a
// new parameter value takes effect only at the next open.
void TTributacaoNotaEntrada::AtualizaAba() {
    TQuery* q = E.Q_Grid_Tributacao;
    q->Close();
    q->ParamByName("sequencial_nota_entrada")->SetAsFloat(Nota());
    q->Open();
    E.Q_Outra_Tributacao->Close();
    // The second query may have no SQL at all; ParamByName would then raise, as the parameter
    // would not exist.
    if (!TextoEmBranco(E.Q_Outra_Tributacao->SQL)) {
        E.Q_Outra_Tributacao->ParamByName("sequencial_nota_entrada")->SetAsFloat(Nota());
        E.Q_Outra_Tributacao->Open();
    }
    std::string cfop = Trim(E.Edit1->Text());
    E.b_gera_tributacao->SetEnabled(!cfop.empty() && cfop != "0");
    // With lines present, the box takes the first line's CFOP, and the box's own exit handler is
    // run by hand because SetText does not count as leaving the field.
    if (!q->IsEmpty()) {
        q->First();
        E.Edit1->SetText(Txt(q, "CODIGO_NATUREZA_OPERACAO"));
        E.Edit1Exit(E.Edit1);
    }
}

void TTributacaoNotaEntrada::b_gera_tributacaoClick() {
    RegeneraTributacaoNota(Nota());
    AtualizaAba();
}

// The CFOP is required first because posting stamps it on the line. The header is saved before the
// line is created, as the new line takes its invoice number from the header.
void TTributacaoNotaEntrada::b_adiciona_tributacaoClick() {
    if (!E.b_adiciona_tributacao->Enabled()) return;
    if (Trim(E.Edit1->Text()).empty()) Recusa("Informe a Natureza de Operação!", mtError, E.Edit1);
    TDataSet* cab = E.Cabecalho();
    if (!EmEdicao(cab)) cab->Edit();
    E.Grava();
    // Tested again because saving may have taken the header out of edit mode.
    if (!EmEdicao(cab)) cab->Edit();
    TF_Nota_Entrada_Detalhe_Tributacao_Novo* f = EditorLinha();
    f->rtipoimposto->SetEnabled(true);
    f->PnlTributacao->SetVisible(true);
    f->NovoRegistro(E.Q_Grid_Tributacao);
    E.PageControl1Change(E.PageControl1);
}

void TTributacaoNotaEntrada::b_exclui_tributacaoClick() {
    // The menu item presses the button through Click, so the handler checks for itself whether the
    // button is enabled.
    if (!E.b_exclui_tributacao->Enabled()) return;
    TQuery* q = E.Q_Grid_Tributacao;
    if (!q->Active() || q->IsEmpty()) {
        Application->MessageBox("Não existe Tributação gerada para ser removida!", ".:: Advertência ::.", MB_ICONWARNING | MB_OK);
        // Abort raises a silent exception, so neither the removal nor the reload below runs.
        Abort();
    }
    EditorLinha()->ExcluiRegistro(q);
    q->Close();
    q->Open();
    E.PageControl1Change(E.PageControl1);
}

// Moves the CFOP box and its description to the clicked line. Posting stamps the box's code, so
// without this an edited line would receive the CFOP of another one. A line with no CFOP leaves
// the box unchanged.
void TTributacaoNotaEntrada::view_TributacaoCellClick() {
    TQuery* q = E.Q_Grid_Tributacao;
    if (!q->Active() || q->IsEmpty()) return;
    double linha = Num(q, "CODIGO_NATUREZA_OPERACAO");
    if (CFOPDaCaixa(E) != linha && !Nulo(q, "CODIGO_NATUREZA_OPERACAO")) {
        E.Edit1->SetText(Txt(q, "CODIGO_NATUREZA_OPERACAO"));
        E.Label32->SetCaption(VarToStr(BuscaValor("KODRU_MAT.Natureza_Operacao", "Nome", "Codigo_Natureza_Operacao", "",
                                                  q->FieldByName("CODIGO_NATUREZA_OPERACAO")->Value())));
    }
}

// Runs whenever the grid moves to another line or its data changes. While the items tab is
// visible, an "A" line cannot be removed and an empty grid disables removal. With that tab hidden,
// removal stays enabled for any line, and an empty grid also enables adding.
void TTributacaoNotaEntrada::ds_grid_tributacaoDataChange() {
    TQuery* q = E.Q_Grid_Tributacao;
    bool vazio = !q->Active() || q->IsEmpty();
    // The menu items are looked up by name and may be absent, hence the null tests before each
    // use.
    TMenuItem* excluiBO = dynamic_cast<TMenuItem*>(E.FindComponent("MenuItem11"));
    TMenuItem* adicionaBO = dynamic_cast<TMenuItem*>(E.FindComponent("Adiciona10"));
    if (E.TabSheetItens->TabVisible()) {
        bool manual = !vazio && Txt(q, "ORIGEM") != "A";
        E.b_exclui_tributacao->SetEnabled(manual);
        if (excluiBO) excluiBO->SetEnabled(manual);
    } else {
        E.b_exclui_tributacao->SetEnabled(true);
        if (excluiBO) excluiBO->SetEnabled(true);
        if (vazio) {
            E.b_adiciona_tributacao->SetEnabled(true);
            if (adicionaBO) adicionaBO->SetEnabled(true);
        }
    }
}

void TTributacaoNotaEntrada::Q_Grid_TributacaoAfterInsert(TDataSet* d) {
    // The key is drawn when the line is created, not when it is saved, so an abandoned insert
    // leaves a gap in the sequence.
    Poe(d, "SEQUENCIAL_TRIBUTACAO_ENTRADA", Variant(ProximaSequencia("KODRU_MAT.SQ_TRIBUTACAO_ENTRADA")));
    Poe(d, "SEQUENCIAL_NOTA_ENTRADA", Variant(Nota()));
    for (const char* c : {"IMPOSTO_CREDITADO", "ALIQUOTA", "BASE_CALCULO", "REDUCAO_BASE_ICMS", "IMPOSTO_CALCULADO"}) Poe(d, c, Variant(0));
    // This mark is what lets ConfiguraControles open the line for editing later and keeps
    // RegeneraTributacaoNota from deleting it.
    Poe(d, "ORIGEM", Variant("M"));
}

// Runs on edits as well as inserts, so the CFOP in the box at that moment replaces the line's own.
void TTributacaoNotaEntrada::Q_Grid_TributacaoBeforePost(TDataSet* d) {
    Poe(d, "CODIGO_NATUREZA_OPERACAO", Variant(CFOPDaCaixa(E)));
    // This description and the TRIBUTACAO text below are in none of the update statements: they
    // only keep the grid readable until the query is opened again.
    Poe(d, "DESCRICAO_NATUREZA_OPERACAO", Variant(E.Label32->Caption()));
    switch (static_cast<int>(Num(d, "CODIGO_TIPO_TRIBUTACAO"))) {
        case 1: Poe(d, "TRIBUTACAO", Variant("Tributado")); break;
        case 2: Poe(d, "TRIBUTACAO", Variant("Isentas")); break;
        case 3: Poe(d, "TRIBUTACAO", Variant("Outras")); break;
        case 4: Poe(d, "TRIBUTACAO", Variant("Diferença")); break;
        default: break;
    }
    // Covers a line posted without passing through cxExit; a remark already typed or found is
    // kept.
    if (d->State() == dsInsert && Txt(d, "OBSERVACOES").empty())
        Poe(d, "OBSERVACOES", Observacao_Imposto(Num(E.Cabecalho(), "CODIGO_EMPRESA"), Num(d, "CODIGO_TIPO_TRIBUTACAO"),
                                                  Num(d, "CODIGO_TIPO_IMPOSTO"), CFOPDaCaixa(E)));
}
