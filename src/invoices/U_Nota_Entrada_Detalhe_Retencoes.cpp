/*
 * Shows the tax lines of an inbound invoice, lets the user add, modify and delete the manual ones,
 * and checks them before they are saved. TOutrosImpostosNotaEntrada gives the invoice editor's
 * query its SQL, events and buttons, and opens the line editor, whose fields are bound to the
 * current row of that same query. Leaving a field there looks up the tax type, checks the
 * retention code or recalculates the amount. Posting the row makes its own checks in the
 * BeforePost handler, and AfterPost then starts the generation of the item taxes. Both classes
 * read status, freight flag and category from the header dataset of the shared invoice editor.
 */
#include "src/invoices/U_Nota_Entrada_Detalhe_Retencoes.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "src/core/C_PesquisaGlobal.h"
#include "src/core/U_KODRU.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo_Comum.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Tributacao.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"

using namespace nota_entrada_detalhe;

// Null until TOutrosImpostosNotaEntrada::EditorLinha first creates the form.
TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo* F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo = nullptr;

namespace {

// The outer join keeps lines whose tax type has no row in TIPO_IMPOSTO. The last condition filters
// by country: with country 55, types 1, 2, 3, 4 and 11 are hidden, but a freight invoice gets 11
// back. Type 11 with country 55 and frete = 1 fails the first two branches and passes the third;
// type 3 fails all three. With another country nothing is filtered by type.
const char* const kSelecao =
    "SELECT /*PRG #1754*/ V.*, TI.DESCRICAO NOME_IMPOSTO, TI.RETENCAO_FONTE, TI.BASE_CALCULO_CUMULATIVA,"
    " TI.TIPO_ALIQUOTA_IMP_RETENCAO\n"
    "  FROM KODRU_MAT.V_TRIBUTACAO_ENTRADA V, KODRU_FIS.TIPO_IMPOSTO TI\n"
    " WHERE TI.CODIGO_TIPO_IMPOSTO(+) = V.CODIGO_TIPO_IMPOSTO\n"
    "   AND V.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada\n"
    "   AND V.CODIGO_TIPO_TRIBUTACAO = 1\n"
    "   AND ((:codigo_pais = 55 AND V.CODIGO_TIPO_IMPOSTO NOT IN (1, 2, 3, 4, 11)) OR :codigo_pais <> 55\n"
    "        OR (:frete = 1 AND V.CODIGO_TIPO_IMPOSTO NOT IN (1, 2, 3, 4)))\n"
    " ORDER BY V.SEQUENCIAL_TRIBUTACAO_ENTRADA";

// The row is found by the key it had before the edit. Null amounts are stored as 0. ORIGEM and
// CODIGO_NATUREZA_OPERACAO are not in the list, so changing a line leaves what the insert stored
// there.
const char* const kModifica =
    "UPDATE KODRU_MAT.TRIBUTACAO_ENTRADA SET SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA,"
    " CODIGO_TIPO_IMPOSTO = :CODIGO_TIPO_IMPOSTO, BASE_CALCULO = NVL(:BASE_CALCULO, 0), ALIQUOTA = NVL(:ALIQUOTA, 0),"
    " IMPOSTO_CREDITADO = NVL(:IMPOSTO_CREDITADO, 0), DESTACADO = :DESTACADO, ID_TIPO_RETENCAO_IRRF = :ID_TIPO_RETENCAO_IRRF,"
    " LIBERADO_IMPOSTO_CREDITADO = :LIBERADO_IMPOSTO_CREDITADO"
    " WHERE SEQUENCIAL_TRIBUTACAO_ENTRADA = :OLD_SEQUENCIAL_TRIBUTACAO_ENTRADA";
// ORIGEM "M": a line typed here must survive the regeneration of the automatic lines.
const char* const kInsere =
    "INSERT INTO KODRU_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_TRIBUTACAO_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_TIPO_IMPOSTO,"
    " CODIGO_TIPO_TRIBUTACAO, BASE_CALCULO, ALIQUOTA, IMPOSTO_CREDITADO, CODIGO_NATUREZA_OPERACAO, DESTACADO,"
    " ID_TIPO_RETENCAO_IRRF, LIBERADO_IMPOSTO_CREDITADO, ORIGEM) VALUES (:SEQUENCIAL_TRIBUTACAO_ENTRADA, :SEQUENCIAL_NOTA_ENTRADA,"
    " :CODIGO_TIPO_IMPOSTO, 1, NVL(:BASE_CALCULO, 0), NVL(:ALIQUOTA, 0), NVL(:IMPOSTO_CREDITADO, 0), :CODIGO_NATUREZA_OPERACAO,"
    " :DESTACADO, :ID_TIPO_RETENCAO_IRRF, :LIBERADO_IMPOSTO_CREDITADO, 'M')";
const char* const kExclui =
    "DELETE FROM KODRU_MAT.TRIBUTACAO_ENTRADA WHERE SEQUENCIAL_TRIBUTACAO_ENTRADA = :OLD_SEQUENCIAL_TRIBUTACAO_ENTRADA";

// Tax types a freight invoice may not take here, and those other invoices may not.
std::string TiposExcluidos(bool frete) { return frete ? "(1, 2)" : "(1, 2, 3, 4, 8, 11)"; }

// No row means that the retention code is not permitted for the tax type. The ID must stay the
// first column: the BeforePost handler reads it as Fields[0], while DBEdit5Exit takes DESCRICAO by
// name.
const char* const kRetencaoPermitida =
    "SELECT /*PRG #1754*/ R.ID_TIPO_RETENCAO_IRRF, R.DESCRICAO FROM KODRU_FIS.TIPO_RETENCAO_IRRF R, KODRU_FIS.TIPO_IMPOSTO_RET_PERMITIDO P "
    "WHERE P.ID_TIPO_RETENCAO_IRRF = R.ID_TIPO_RETENCAO_IRRF AND R.CODIGO_RETENCAO = :CODIGO_RETENCAO "
    "AND P.CODIGO_TIPO_IMPOSTO = :CODIGO_TIPO_IMPOSTO";

// Guard for handlers that also run while the row is only being viewed, for instance from FormShow:
// they write to fields only in these two states. A null dataset counts as not being edited.
bool EmEdicao(TDataSet* d) { return d && (d->State() == dsEdit || d->State() == dsInsert); }

// Situations "F" and "C" lock the line editor and the delete button; any other value leaves the
// invoice open.
bool Fechada(TDataSet* cab) {
    std::string s = Txt(cab, "SITUACAO");
    return s == "F" || s == "C";
}

}  // namespace

// A header without a country is treated as country 55, the one for which the tax type exclusions
// apply, so a missing country gives the restricted list and not the open one.
double PaisNotaEntrada(TDataSet* Cabecalho) {
    return Nulo(Cabecalho, "CODIGO_PAIS") ? 55 : Num(Cabecalho, "CODIGO_PAIS");
}

// ---------------------------------------------------------------- line editor

TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo::TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo(TComponent* AOwner,
                                                                                           TF_Nota_Entrada_Detalhe_Novo& Editor)
    : TF_DetailGrid2(AOwner), E(Editor) {
    SetName("F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo");
    SetCaption("Detalhes Imposto");
    TDataSource* ds = E.DS_Outra_Tributacao;
    // Each field made here is bound to the invoice editor's data source, so what is typed goes
    // straight into the current row of Q_Outra_Tributacao and the handlers can read it from the
    // dataset.
    auto edit = [&](TWinControl* pai, const std::string& nome, const std::string& campo) {
        auto* e = NovoComponente<TDBEdit>(this, pai, nome);
        e->SetDataSource(ds);
        e->SetDataField(campo);
        e->SetTabStop(true);
        return e;
    };
    auto texto = [&](TWinControl* pai, const std::string& nome, const std::string& campo) {
        auto* t = NovoComponente<TDBText>(this, pai, nome);
        t->SetDataSource(ds);
        t->SetDataField(campo);
        return t;
    };
    DBEdit4 = edit(this, "DBEdit4", "CODIGO_TIPO_IMPOSTO");
    b_imposto = NovoComponente<TButton>(this, this, "b_imposto");
    DBText3 = texto(this, "DBText3", "NOME_IMPOSTO");
    // The retention code, its search button and its description are children of this panel, so
    // DBEdit4Exit shows or hides them together. The BeforePost handler also reads the panel's
    // visibility to decide whether the code is mandatory.
    PanelCodigoRetencao = NovoComponente<TPanel>(this, this, "PanelCodigoRetencao");
    DBEdit5 = edit(PanelCodigoRetencao, "DBEdit5", "CODIGO_RETENCAO");
    b_CodigoRetencao = NovoComponente<TButton>(this, PanelCodigoRetencao, "b_CodigoRetencao");
    DBText1 = texto(PanelCodigoRetencao, "DBText1", "DESCRICAO_CODIGO_RETENCAO");
    DBEdit1 = edit(this, "DBEdit1", "BASE_CALCULO");
    DBEdit2 = edit(this, "DBEdit2", "ALIQUOTA");
    DBEdit3 = edit(this, "DBEdit3", "IMPOSTO_CREDITADO");
    chkLiberadoImposto = NovoComponente<TDBCheckBox>(this, this, "chkLiberadoImposto");
    chkLiberadoImposto->SetHint("Alterar o valor do imposto");
    chkLiberadoImposto->SetDataSource(ds);
    chkLiberadoImposto->SetDataField("LIBERADO_IMPOSTO_CREDITADO");
    chkLiberadoImposto->SetValueChecked("1");
    chkLiberadoImposto->SetValueUnchecked("0");
    PanelCodigoRetencao->SetHeight(45);
    Empilha({DBEdit5}, 0);
    Empilha({DBEdit4, PanelCodigoRetencao, DBEdit1, DBEdit2, DBEdit3});
    Rotulos(this, {{DBEdit4, "Imposto"}, {DBEdit5, "Código Retenção"}, {DBEdit1, "Base Cálculo"}, {DBEdit2, "Alíquota"}, {DBEdit3, "Valor"}});
    DBEdit4->OnExit = [this](TObject* s) { DBEdit4Exit(s); };
    DBEdit5->OnExit = [this](TObject* s) { DBEdit5Exit(s); };
    DBEdit1->OnExit = [this](TObject* s) { DBEdit1Exit(s); };
    DBEdit2->OnExit = [this](TObject* s) { DBEdit2Exit(s); };
    b_imposto->OnClick = [this](TObject* s) { b_impostoClick(s); };
    b_CodigoRetencao->OnClick = [this](TObject* s) { b_CodigoRetencaoClick(s); };
    chkLiberadoImposto->OnClick = [this](TObject* s) { chkLiberadoImpostoClick(s); };
    constexpr Word kF3 = 114;
    DBEdit4->OnKeyDown = [this](TObject*, Word& k, TShiftState) {
        if (k == kF3 && b_imposto->Enabled()) b_imposto->Click();
    };
    DBEdit5->OnKeyDown = [this](TObject*, Word& k, TShiftState) {
        if (k == kF3) b_CodigoRetencao->Click();
    };
    FirstTabField = DBEdit4;
}

// The order matters: the base class runs first, then the rules of the tax type, then the locks for
// closed invoices and existing lines, which override what the tax type rules enabled, and last the
// state of the amount field.
void TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo::FormShow(TObject* Sender) {
    FirstTabField = DBEdit4;
    TF_DetailGrid2::FormShow(Sender);
    TDataSet* d = MainTable;
    TDataSet* cab = E.Cabecalho();
    // A line that already has a tax type goes through the exit handler as if the field had just
    // been left, so that the retention panel is shown or hidden for this type and not as the
    // previous line left it.
    if (Num(d, "CODIGO_TIPO_IMPOSTO") > 0) DBEdit4Exit(DBEdit4);
    bool fechada = Fechada(cab);
    // The list mixes menu items and buttons, which share no SetEnabled in a common base; each cast
    // succeeds only for its own kind and the other is skipped.
    for (TComponent* c : std::initializer_list<TComponent*>{Novo1, Grava1, Adiciona1, Modifica1, B_Novo, B_Grava}) {
        if (auto* m = dynamic_cast<TMenuItem*>(c)) m->SetEnabled(!fechada);
        if (auto* b = dynamic_cast<TControl*>(c)) b->SetEnabled(!fechada);
    }
    if (fechada) {
        for (TWinControl* c : std::initializer_list<TWinControl*>{DBEdit4, DBEdit1, DBEdit2, DBEdit3, DBEdit5, chkLiberadoImposto}) {
            c->SetEnabled(false);
            Cor(c, false);
        }
        b_imposto->SetEnabled(false);
        b_CodigoRetencao->SetEnabled(false);
    } else {
        for (TWinControl* c : std::initializer_list<TWinControl*>{DBEdit1, DBEdit2, DBEdit3, chkLiberadoImposto}) {
            c->SetEnabled(true);
            Cor(c, true);
        }
        // The tax type and the retention code can be entered only while the line is new. To change
        // the type of an existing line, the user deletes it and adds another.
        bool novo = d && d->State() == dsInsert;
        for (TWinControl* c : std::initializer_list<TWinControl*>{DBEdit4, DBEdit5}) {
            c->SetEnabled(novo);
            Cor(c, novo);
        }
        b_imposto->SetEnabled(novo);
        b_CodigoRetencao->SetEnabled(novo);
        // The loop above has just enabled the rate again, undoing what DBEdit4Exit did for a
        // fixed-rate type, so it is locked once more here. On a new line DBEdit4Exit does this
        // when the type is entered.
        if (!novo && Txt(d, "TIPO_ALIQUOTA_IMP_RETENCAO") == "F") {
            DBEdit2->SetEnabled(false);
            Cor(DBEdit2, false);
        }
    }
    if (DBEdit4->CanFocus()) DBEdit4->SetFocus();
    else if (DBEdit1->CanFocus()) DBEdit1->SetFocus();
    // Starting values for Recalcula, taken from the row as it was opened. With values left over
    // from the previously edited line, merely leaving the base or the rate would look like a
    // change and discard a hand-typed amount.
    baseCalculo_Old = Num(d, "BASE_CALCULO");
    aliquota_Old = Num(d, "ALIQUOTA");
    baseCalculo_New = aliquota_New = 0;
    // Called by hand to bring the amount field in line with the row: writable if the line has a
    // hand-typed amount, otherwise read-only and recalculated. It does nothing if the row is not
    // being edited.
    chkLiberadoImpostoClick(chkLiberadoImposto);
}

// Runs when the field is left, when the form opens on a line with a type, and after a pick in the
// search. It applies the type's settings to the form and the row: name, fixed or free rate, and
// whether a retention code is needed.
void TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo::DBEdit4Exit(TObject*) {
    TDataSet* d = MainTable;
    TDataSet* cab = E.Cabecalho();
    bool frete = Num(cab, "EH_FRETE") == 1;
    // A type that is unknown or excluded for this kind of invoice returns no row. That raises no
    // message here: the retention panel is hidden below, and the BeforePost handler makes its own
    // check of the type.
    TConsultaTemp t("SELECT /*PRG #1754*/ T.DESCRICAO, T.RETENCAO_FONTE, T.INCLUIR_DIRF, T.TIPO_ALIQUOTA_IMP_RETENCAO,"
                    " T.ALIQUOTA_FIXA_IMP_RETENCAO, NVL(T.PERMITIR_TODAS_CATEGORIAS, 1) PERMITIR_TODAS_CATEGORIAS,"
                    " (SELECT COUNT(*) FROM KODRU_FIS.TIPO_IMPOSTO_CATEGORIA_ENTRADA C WHERE C.CODIGO_TIPO_IMPOSTO = T.CODIGO_TIPO_IMPOSTO"
                    "    AND C.SEQUENCIAL_CATEGORIA_ENTRADA = :CATEGORIA) POSSUI_CATEGORIA"
                    "  FROM KODRU_FIS.TIPO_IMPOSTO T WHERE T.CODIGO_TIPO_IMPOSTO = :CODIGO AND T.CODIGO_TIPO_IMPOSTO NOT IN " +
                        TiposExcluidos(frete),
                    {{"CATEGORIA", cab->FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA")->Value()},
                     {"CODIGO", d ? d->FieldByName("CODIGO_TIPO_IMPOSTO")->Value() : Variant()}});
    int incluirDirf = 0;
    if (!t.q->IsEmpty()) {
        incluirDirf = static_cast<int>(Num(t.q, "INCLUIR_DIRF"));
        if (EmEdicao(d)) Poe(d, "NOME_IMPOSTO", t.q->FieldByName("DESCRICAO")->Value());
        // A type is open to all categories unless it is flagged otherwise; a null flag counts as
        // 1. With flag 0 it needs a row for the invoice's category, so flag 0 and count 0 is
        // refused, flag 0 and count 1 is accepted.
        if (Num(t.q, "PERMITIR_TODAS_CATEGORIAS") != 1 && Num(t.q, "POSSUI_CATEGORIA") == 0)
            Recusa("Atenção! Este tipo de imposto não é permitido para esta operação de entrada! Verifique o cadastro de Tipo Imposto!",
                   mtWarning, DBEdit4);
        // "F" means a fixed rate: the field is locked and the type's own rate goes into the row.
        // The amount follows at the next Recalcula, for example when the base is left. The other
        // branch has to unlock the field, since the user may have switched away from a fixed-rate
        // type, but not on a closed invoice.
        if (Txt(t.q, "TIPO_ALIQUOTA_IMP_RETENCAO") == "F") {
            DBEdit2->SetEnabled(false);
            Cor(DBEdit2, false);
            if (EmEdicao(d)) Poe(d, "ALIQUOTA", t.q->FieldByName("ALIQUOTA_FIXA_IMP_RETENCAO")->Value());
        } else {
            bool livre = !Fechada(cab);
            DBEdit2->SetEnabled(livre);
            Cor(DBEdit2, livre);
        }
    }
    // Also taken when no type was found, as incluirDirf is then still 0. Clearing the code matters
    // as much as hiding the panel: a code left from an earlier type would be checked against the
    // new type when the line is posted.
    if (incluirDirf != 1) {
        PanelCodigoRetencao->SetVisible(false);
        if (EmEdicao(d)) Poe(d, "CODIGO_RETENCAO", Variant::Null());
        if (DBEdit1->CanFocus()) DBEdit1->SetFocus();
    } else {
        PanelCodigoRetencao->SetVisible(true);
        if (DBEdit5->CanFocus()) DBEdit5->SetFocus();
    }
}

// Offers only types linked to the invoice's country, flagged for entry, open to its category and
// not in the excluded list.
void TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo::b_impostoClick(TObject*) {
    TDataSet* cab = E.Cabecalho();
    bool frete = Num(cab, "EH_FRETE") == 1;
    F_PesquisaGlobal->Query->Close();
    F_PesquisaGlobal->Query->SQL.SetText(
        "SELECT /*PRG #1754*/ T.CODIGO_TIPO_IMPOSTO \"Código\", T.DESCRICAO \"Nome\" FROM KODRU_FIS.TIPO_IMPOSTO T, KODRU_FIS.PAIS P,"
        " KODRU_FIS.PAIS_TIPO_IMPOSTO PT WHERE PT.ID_PAIS = P.ID_PAIS AND PT.CODIGO_TIPO_IMPOSTO = T.CODIGO_TIPO_IMPOSTO"
        " AND P.CODIGO_PAIS = :CODIGO_PAIS AND T.ENTRADA = 1 AND (NVL(T.PERMITIR_TODAS_CATEGORIAS, 1) = 1 OR EXISTS (SELECT 1"
        " FROM KODRU_FIS.TIPO_IMPOSTO_CATEGORIA_ENTRADA C WHERE C.CODIGO_TIPO_IMPOSTO = T.CODIGO_TIPO_IMPOSTO"
        " AND C.SEQUENCIAL_CATEGORIA_ENTRADA = :CATEGORIA)) AND T.CODIGO_TIPO_IMPOSTO NOT IN " +
        TiposExcluidos(frete));
    F_PesquisaGlobal->Query->ParamByName("CODIGO_PAIS")->SetValue(Variant(PaisNotaEntrada(cab)));
    F_PesquisaGlobal->Query->ParamByName("CATEGORIA")->SetValue(cab->FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA")->Value());
    F_PesquisaGlobal->ResultField = 1;
    F_PesquisaGlobal->WordSearch = false;
    Variant v = F_PesquisaGlobal->Open();
    // An empty result means nothing was picked; the row then stays as it was.
    if (v.IsNullOrEmpty() || !EmEdicao(MainTable)) return;
    Poe(MainTable, "CODIGO_TIPO_IMPOSTO", v);
    // Setting the field from code does not leave it, so the exit handler is called to load the
    // name, the rate and the retention panel for the picked type.
    DBEdit4Exit(DBEdit4);
}

// The code must be above zero and be permitted for the tax type in the row, so the type has to be
// entered first. A line that is only being viewed is not checked.
void TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo::DBEdit5Exit(TObject*) {
    TDataSet* d = MainTable;
    if (!EmEdicao(d)) return;
    if (Num(d, "CODIGO_RETENCAO") <= 0) Recusa("Atenção! Código Retenção não localizado. Por favor verifique.", mtWarning, DBEdit5);
    TConsultaTemp r(kRetencaoPermitida, {{"CODIGO_RETENCAO", d->FieldByName("CODIGO_RETENCAO")->Value()},
                                         {"CODIGO_TIPO_IMPOSTO", d->FieldByName("CODIGO_TIPO_IMPOSTO")->Value()}});
    if (r.q->IsEmpty())
        Recusa("Atenção! Este tipo de retenção não é permitido para este imposto! Verifique o cadastro de Tipo Imposto!", mtWarning, DBEdit5);
    Poe(d, "DESCRICAO_CODIGO_RETENCAO", r.q->FieldByName("DESCRICAO")->Value());
    if (DBEdit1->CanFocus()) DBEdit1->SetFocus();
}

void TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo::b_CodigoRetencaoClick(TObject*) {
    TDataSet* d = MainTable;
    F_PesquisaGlobal->Query->Close();
    F_PesquisaGlobal->Query->SQL.SetText(
        "SELECT /*PRG #1754*/ R.CODIGO_RETENCAO \"Código Retenção\", R.DESCRICAO \"Descrição\" FROM KODRU_FIS.TIPO_RETENCAO_IRRF R,"
        " KODRU_FIS.TIPO_IMPOSTO_RET_PERMITIDO P WHERE P.ID_TIPO_RETENCAO_IRRF = R.ID_TIPO_RETENCAO_IRRF"
        " AND P.CODIGO_TIPO_IMPOSTO = :CODIGO_TIPO_IMPOSTO ORDER BY R.CODIGO_RETENCAO");
    // The list depends on the tax type already in the row. While that is null the comparison
    // matches nothing and the search comes up empty.
    F_PesquisaGlobal->Query->ParamByName("CODIGO_TIPO_IMPOSTO")->SetValue(d ? d->FieldByName("CODIGO_TIPO_IMPOSTO")->Value() : Variant());
    F_PesquisaGlobal->ResultField = 1;
    F_PesquisaGlobal->WordSearch = false;
    Variant v = F_PesquisaGlobal->Open();
    if (v.IsNullOrEmpty() || !EmEdicao(d)) return;
    Poe(d, "CODIGO_RETENCAO", v);
    // The picked code goes through the same check as a typed one, which also fills in the
    // description.
    DBEdit5Exit(DBEdit5);
}

// A changed base or rate drops the hand-typed value; an untouched one keeps it.
void TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo::Recalcula(double& Old, double& New, const char* Campo) {
    TDataSet* d = MainTable;
    if (!EmEdicao(d)) return;
    New = Num(d, Campo);
    // Only a real change releases the manual amount. With an old base of 1000, leaving the field
    // at 1000 keeps the flag, while 1200 resets it and the amount is computed again below. The
    // checkbox is cleared along with the field, so that form and row agree.
    if (New != Old) {
        Poe(d, "LIBERADO_IMPOSTO_CREDITADO", Variant(0));
        chkLiberadoImposto->SetChecked(false);
    }
    // A base of 1200 at a rate of 1.5 gives 1.5 / 100 * 1200 = 18. With a rate of 0 the amount is
    // left as it is, so it is not overwritten with 0. The result is not rounded here.
    if (Num(d, "ALIQUOTA") != 0 && Num(d, "LIBERADO_IMPOSTO_CREDITADO") != 1)
        Poe(d, "IMPOSTO_CREDITADO", Variant(Num(d, "ALIQUOTA") / 100 * Num(d, "BASE_CALCULO")));
    // The next exit compares with this value. If the user changes the base, then ticks the box and
    // types an amount, leaving the base again unchanged keeps that amount.
    Old = New;
}

// Base and rate each have their own pair of values, passed by reference, so a change in one does
// not disturb the comparison for the other.
void TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo::DBEdit1Exit(TObject*) { Recalcula(baseCalculo_Old, baseCalculo_New, "BASE_CALCULO"); }
void TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo::DBEdit2Exit(TObject*) { Recalcula(aliquota_Old, aliquota_New, "ALIQUOTA"); }

// Ticking the box opens the amount for typing and moves the focus there. Clearing it makes the
// amount read-only and recalculates it at once, so a hand-typed amount is lost unless the rate is
// 0.
void TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo::chkLiberadoImpostoClick(TObject*) {
    TDataSet* d = MainTable;
    if (!EmEdicao(d)) return;
    bool marcado = chkLiberadoImposto->Checked();
    Poe(d, "LIBERADO_IMPOSTO_CREDITADO", Variant(marcado ? 1 : 0));
    DBEdit3->SetReadOnly(!marcado);
    DBEdit3->SetColor(marcado ? static_cast<TColor>(0x0080FFFF) : clBtnFace);
    if (marcado) {
        if (DBEdit3->CanFocus()) DBEdit3->SetFocus();
    } else {
        // The rate itself has normally not changed; the call is made for the calculation in
        // Recalcula, which runs now that the flag is 0.
        DBEdit2Exit(DBEdit2);
    }
}

// ---------------------------------------------------------------- the group

TOutrosImpostosNotaEntrada::TOutrosImpostosNotaEntrada(TF_Nota_Entrada_Detalhe_Novo& Editor) : TComponent(&Editor), E(Editor) {
    SetName("OutrosImpostos");
    TQuery* q = E.Q_Outra_Tributacao;
    q->SQL.SetText(kSelecao);
    // Posted lines stay in the cache until the updates are applied, and only then do the
    // statements below run. The query joins a view with a table, so the update object has to say
    // how a line is written.
    q->CachedUpdates = true;
    Upd_Outra_Tributacao = NovoComponente<TUpdateSQL>(this, nullptr, "Upd_Outra_Tributacao");
    Upd_Outra_Tributacao->ModifySQL.SetText(kModifica);
    Upd_Outra_Tributacao->InsertSQL.SetText(kInsere);
    Upd_Outra_Tributacao->DeleteSQL.SetText(kExclui);
    q->SetUpdateObject(Upd_Outra_Tributacao);
    // Country and freight flag are read again at each open, so reopening the query after the
    // header has changed filters by the new values.
    q->BeforeOpen = [this](TDataSet*) {
        TQuery* o = E.Q_Outra_Tributacao;
        // The company's country, also for a new invoice whose row has not read it yet.
        const Variant pais = BuscaValor("KODRU_FIS.PAIS pais, KODRU_FIS.EMPRESA empresa", "pais.codigo_pais", "empresa.codigo_empresa",
                                        "pais.id_pais = empresa.id_pais", E.Cabecalho()->FieldByName("CODIGO_EMPRESA")->Value());
        // The company's country comes first, then the header's, and 55 if both are missing.
        o->ParamByName("codigo_pais")->SetValue(pais.IsNullOrEmpty() ? Variant(PaisNotaEntrada(E.Cabecalho())) : pais);
        o->ParamByName("frete")->SetValue(Variant(Num(E.Cabecalho(), "EH_FRETE")));
    };
    // Formats are set after opening because the fields are looked up in the open dataset; a
    // missing one is skipped. The rate shows four decimals and the amounts two: 1.5 appears as
    // 1.5000 in the rate and as 1.50 in the base.
    q->AfterOpen = [](TDataSet* d) {
        for (const char* c : {"BASE_CALCULO", "IMPOSTO_CREDITADO", "ALIQUOTA"})
            if (TField* f = d->FindField(c)) {
                f->DisplayFormat = std::string(c) == "ALIQUOTA" ? "##,###,##0.0000" : "##,###,##0.00";
                f->EditMask.clear();
            }
    };
    q->AfterInsert = [this](TDataSet* d) { Q_Outra_TributacaoAfterInsert(d); };
    q->AfterScroll = [this](TDataSet* d) { Q_Outra_TributacaoAfterScroll(d); };
    q->BeforePost = [this](TDataSet* d) { Q_Outra_TributacaoBeforePost(d); };
    q->AfterPost = [this](TDataSet* d) { Q_Outra_TributacaoAfterPost(d); };
    b_add_tributacao = NovoComponente<TSpeedButton>(&E, E.Panel12, "b_add_tributacao");
    for (auto [b, dica] : std::initializer_list<std::pair<TSpeedButton*, const char*>>{
             {b_add_tributacao, "Adiciona registro "}, {E.b_modifica_tributacao, "Modifica registro "}, {E.b_del_tributacao, "Exclui registro "}}) {
        b->SetHint(dica);
        b->SetShowHint(true);
    }
    b_add_tributacao->OnClick = [this](TObject*) { b_add_tributacaoClick(); };
    E.b_modifica_tributacao->OnClick = [this](TObject*) { b_modifica_tributacaoClick(); };
    E.b_del_tributacao->OnClick = [this](TObject*) { b_del_tributacaoClick(); };
    PopupMenu7 = NovoComponente<TPopupMenu>(&E, nullptr, "PopupMenu7");
    // The menu entries press the buttons instead of calling the actions, so the enabled state that
    // Q_Outra_TributacaoAfterScroll sets governs the menu and the grid's double click too.
    NovoItemMenu(&E, PopupMenu7, "Adiciona5", "Adiciona", "Insert")->OnClick = [this](TObject*) { b_add_tributacao->Click(); };
    NovoItemMenu(&E, PopupMenu7, "Modifica5", "Modifica", "Enter")->OnClick = [this](TObject*) { E.b_modifica_tributacao->Click(); };
    NovoItemMenu(&E, PopupMenu7, "Exclui5", "Exclui", "Ctrl+Delete")->OnClick = [this](TObject*) { E.b_del_tributacao->Click(); };
    E.grdOutraTributacao->SetPopupMenu(PopupMenu7);
    E.grdOutraTributacao->OnDblClick = [this](TObject*) {
        if (E.b_modifica_tributacao->Enabled()) E.b_modifica_tributacao->Click();
    };
}

double TOutrosImpostosNotaEntrada::Nota() const { return Num(E.Cabecalho(), "SEQUENCIAL_NOTA_ENTRADA"); }

// The form is created at the first request and then reused, so its fields can still hold the state
// of an earlier line, which FormShow resets. The invoice editor owns it. The BeforePost handler
// may also be the one that first asks for it.
TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo* TOutrosImpostosNotaEntrada::EditorLinha() {
    if (!linha_) {
        linha_ = new TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo(&E, E);
        F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo = linha_;
        E.InstalaSubForm(sfOutraTributacao, linha_);
    }
    return linha_;
}

void TOutrosImpostosNotaEntrada::b_add_tributacaoClick() {
    if (!b_add_tributacao->Enabled()) return;
    TDataSet* cab = E.Cabecalho();
    if (!EmEdicao(cab)) cab->Edit();
    // The invoice is saved before the line is inserted, because the new line takes the header's
    // SEQUENCIAL_NOTA_ENTRADA. The header is put in edit first if necessary, and again afterwards,
    // since saving can end that state.
    E.Grava();
    if (!EmEdicao(cab)) cab->Edit();
    EditorLinha()->NovoRegistro(E.Q_Outra_Tributacao);
}

void TOutrosImpostosNotaEntrada::b_modifica_tributacaoClick() {
    if (!E.b_modifica_tributacao->Enabled()) return;
    EditorLinha()->AlteraRegistro(E.Q_Outra_Tributacao);
}

void TOutrosImpostosNotaEntrada::b_del_tributacaoClick() {
    if (!E.b_del_tributacao->Enabled()) return;
    EditorLinha()->ExcluiRegistro(E.Q_Outra_Tributacao);
}

// Fills in what the user does not type. The key is taken from the sequence right away, so the row
// has its identity before it is written; a cancelled line just leaves a gap in the numbers.
void TOutrosImpostosNotaEntrada::Q_Outra_TributacaoAfterInsert(TDataSet* d) {
    TConsultaTemp s("SELECT /*PRG #1754*/ KODRU_MAT.SQ_TRIBUTACAO_ENTRADA.NEXTVAL SEQUENCIAL FROM DUAL ");
    Poe(d, "SEQUENCIAL_TRIBUTACAO_ENTRADA", s.q->Fields[0]->Value());
    Poe(d, "SEQUENCIAL_NOTA_ENTRADA", Variant(Nota()));
    std::string cfop = Trim(E.Edit1->Text());
    // If Edit1 is blank the field is left untouched.
    if (!cfop.empty()) Poe(d, "CODIGO_NATUREZA_OPERACAO", Variant(cfop));
    // Only a default: the BeforePost handler sets it to 0 for types withheld at source.
    Poe(d, "DESTACADO", Variant(1));
    Poe(d, "LIBERADO_IMPOSTO_CREDITADO", Variant(0));
    // The insert statement writes 'M' itself; the value is needed in the row so that
    // Q_Outra_TributacaoAfterScroll treats the new line as manual.
    Poe(d, "ORIGEM", Variant("M"));
}

// Lines of origin "A" can be neither modified nor deleted here. On a closed invoice a manual line
// can still be opened, because the line editor then locks its fields, but not deleted.
void TOutrosImpostosNotaEntrada::Q_Outra_TributacaoAfterScroll(TDataSet* d) {
    bool manual = d->Active() && !d->IsEmpty() && Txt(d, "ORIGEM") != "A";
    E.b_modifica_tributacao->SetEnabled(manual);
    E.b_del_tributacao->SetEnabled(manual && !Fechada(E.Cabecalho()));
}

void TOutrosImpostosNotaEntrada::Q_Outra_TributacaoBeforePost(TDataSet* d) {
    TDataSet* cab = E.Cabecalho();
    TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo* f = EditorLinha();
    double pais = PaisNotaEntrada(cab);
    bool frete = Num(cab, "EH_FRETE") == 1;
    // These exclusions apply to country 55 only. There type 11 is accepted on a freight invoice
    // and refused on others, while type 8 is refused on both. With another country the list is
    // empty and the link between country and type decides.
    std::string excluidos = pais != 55 ? "" : frete ? " AND T.CODIGO_TIPO_IMPOSTO NOT IN (1, 2, 3, 4, 8)"
                                                    : " AND T.CODIGO_TIPO_IMPOSTO NOT IN (1, 2, 3, 4, 8, 11)";
    TConsultaTemp t("SELECT /*PRG #1754*/ T.RETENCAO_FONTE, T.BASE_CALCULO_CUMULATIVA FROM KODRU_FIS.TIPO_IMPOSTO T, KODRU_FIS.PAIS P,"
                    " KODRU_FIS.PAIS_TIPO_IMPOSTO PT WHERE PT.ID_PAIS = P.ID_PAIS AND PT.CODIGO_TIPO_IMPOSTO = T.CODIGO_TIPO_IMPOSTO"
                    " AND P.CODIGO_PAIS = :CODIGO_PAIS AND T.ENTRADA = 1 AND T.CODIGO_TIPO_IMPOSTO = :CODIGO_TIPO_IMPOSTO"
                    " AND (NVL(T.PERMITIR_TODAS_CATEGORIAS, 1) = 1 OR EXISTS (SELECT 1 FROM KODRU_FIS.TIPO_IMPOSTO_CATEGORIA_ENTRADA C"
                    " WHERE C.CODIGO_TIPO_IMPOSTO = T.CODIGO_TIPO_IMPOSTO AND C.SEQUENCIAL_CATEGORIA_ENTRADA = :CATEGORIA))" +
                        excluidos,
                    {{"CODIGO_PAIS", Variant(pais)}, {"CODIGO_TIPO_IMPOSTO", d->FieldByName("CODIGO_TIPO_IMPOSTO")->Value()},
                     {"CATEGORIA", cab->FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA")->Value()}});
    if (t.q->IsEmpty()) Recusa("Tipo imposto inválido !", mtError, f->DBEdit4);
    if (Num(t.q, "RETENCAO_FONTE") == 1) Poe(d, "DESTACADO", Variant(0));
    // The panel's visibility is the result of the last DBEdit4Exit, so this check relies on that
    // handler having run for the tax type now in the row.
    if (f->PanelCodigoRetencao->Visible() && Nulo(d, "CODIGO_RETENCAO"))
        Recusa("Atenção! É obrigatório informar o Código de Retenção. Por favor verifique.", mtWarning, f->DBEdit5);
    // The table stores the ID and not the code, as the insert and update statements show. Without
    // this reset, a line whose code was cleared would keep its former retention type.
    if (Nulo(d, "CODIGO_RETENCAO")) {
        Poe(d, "ID_TIPO_RETENCAO_IRRF", Variant::Null());
    } else {
        // Checked again although DBEdit5Exit did so already, because the tax type of a new line
        // may have been changed after the code was entered. The query also supplies the ID to be
        // stored.
        TConsultaTemp r(kRetencaoPermitida, {{"CODIGO_RETENCAO", d->FieldByName("CODIGO_RETENCAO")->Value()},
                                             {"CODIGO_TIPO_IMPOSTO", d->FieldByName("CODIGO_TIPO_IMPOSTO")->Value()}});
        if (r.q->IsEmpty())
            Recusa("Atenção! Este tipo de retenção não é permitido para este imposto! Verifique o cadastro de Tipo Imposto!", mtWarning,
                   f->DBEdit5);
        Poe(d, "ID_TIPO_RETENCAO_IRRF", r.q->Fields[0]->Value());
    }
    // For types whose base is not cumulative, the base may not exceed the invoice total. Both are
    // rounded to two decimals first, so that stray decimals do not cause a refusal: with a total
    // of 1000.00, a base of 1000.004 passes and 1000.01 is refused. Cumulative types skip the
    // check.
    if (Num(t.q, "BASE_CALCULO_CUMULATIVA") == 0) {
        double base = ArredondaValor(2, Num(d, "BASE_CALCULO")), total = ArredondaValor(2, Num(cab, "VALOR_TOTAL"));
        if (base > total)
            Recusa("ATENÇÃO: a base de cálculo informada (" + FormatFloat("#.00########", base) + ") está maior que o total da nota (" +
                       FormatFloat("#.00########", total) + ")",
                   mtWarning, f->DBEdit1);
    }
}

// Runs inside the line editor's save, before its apply: the generation joins that transaction
// instead of committing half of it (the generator leaves this manual line alone).
void TOutrosImpostosNotaEntrada::Q_Outra_TributacaoAfterPost(TDataSet*) {
    TDataSet* cab = E.Cabecalho();
    Variant corte = ValorConfiguracao("Data_Sistema_Custo_NE");
    // The entry date is locked while the configured date is later than it: with the 10th
    // configured, an entry on the 5th is locked and one on the 10th is not. If either date is
    // missing, the field stays enabled.
    bool bloqueia = !corte.IsNullOrEmpty() && !Nulo(cab, "DATA_ENTRADA") &&
                    corte.AsDateTime() > cab->FieldByName("DATA_ENTRADA")->AsDateTime();
    E.DBDateEdit1->SetEnabled(!bloqueia);
    Executa("BEGIN\n kodru_mat.pkg_tributacao_entrada.gera_tributacao_item(:sequencial_nota);\nEND;",
            {{"sequencial_nota", Variant(Nota())}});
}
