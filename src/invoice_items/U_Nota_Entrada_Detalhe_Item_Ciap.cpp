/*
 * Builds the CIAP fields and the parcel grid on the panels of TPatrimonioItem and keeps the item's
 * rows in KODRU_MAT.ITEM_ENTRADA_BEM_CIAP in step with them. The check box shows the fields or
 * clears them, and the credit value divided by the parcel count gives ValorParcela. The button
 * then saves the item, has a database package create the parcels and reopens Q_CiapBem to show
 * them. Old and new credit values are kept in P, where they must be set before
 * Base_Depreciacao_Bem runs. In the grid, existing parcel values can change but rows can be
 * neither added nor removed.
 */
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Ciap.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/invoice_items/LinhaItem.h"
#include "src/invoice_items/RegrasSubItem.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Novo.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Patrimonio.h"

using namespace vs::itens;

// P's panel, its tsCiap sheet and its page control must exist before this runs, because controls
// are placed on them and the page handler is extended. The handlers capture this object, so it has
// to live as long as those controls can fire events.
TCiapItem::TCiapItem(TF_Nota_Entrada_Detalhe_Item_Novo& E, TPatrimonioItem& Pat) : TAbaItem(E), P(Pat) {
    SetName("Ciap");
    TDataSource* ds = E.Contexto.DS_Item_Entrada;
    TWinControl* p = P.PnlPatrimonioCiap;
    auto rotulo = [&](const char* nome, const char* t) {
        auto* l = NovoComponente<TLabel>(&E, p, nome);
        l->SetCaption(t);
        return l;
    };
    cbGerarCIAP = NovoComponente<TDBCheckBox>(&E, p, "cbGerarCIAP");
    cbGerarCIAP->SetCaption("Gerar CIAP");
    cbGerarCIAP->SetDataSource(ds);
    cbGerarCIAP->SetDataField("GERAR_CIAP_BEM");
    cbGerarCIAP->SetValueChecked("1");
    cbGerarCIAP->SetValueUnchecked("0");
    // The OnClick handler below counts a click as a person's only while this Tag is 1.
    cbGerarCIAP->SetTag(1);
    LabelValorCredito = rotulo("LabelValorCredito", "Valor ICMS Unitário");
    DBValorCredito = NovoComponente<TDBEdit>(&E, p, "DBValorCredito");
    DBValorCredito->SetDataSource(ds);
    DBValorCredito->SetDataField("VALOR_BASE_CIAP_BEM");
    LabelNumeroParcela = rotulo("LabelNumeroParcela", "Número Parcela(s)");
    cbNumeroParcela = NovoComponente<TDBComboBox>(&E, p, "cbNumeroParcela");
    cbNumeroParcela->SetDataSource(ds);
    cbNumeroParcela->SetDataField("NUMERO_PARCELA_CIAP_BEM");
    // The blank entry lets the count be left empty; the numbered ones run from 1 to 48.
    cbNumeroParcela->Items()->Add("");
    for (int i = 1; i <= 48; ++i) cbNumeroParcela->Items()->Add(std::to_string(i));
    LabelValorParcela = rotulo("LabelValorParcela", "Valor Parcela");
    // This edit has no data field. It shows ValorParcela, which is held in memory and worked out
    // again from the credit value and the count.
    edtValorParcela = NovoComponente<TEdit>(&E, p, "edtValorParcela");
    LabelValorOriginal = rotulo("LabelValorOriginal", "Valor Original CIAP");
    dbeValorOriginalCiap = NovoComponente<TDBEdit>(&E, p, "dbeValorOriginalCiap");
    dbeValorOriginalCiap->SetDataSource(ds);
    dbeValorOriginalCiap->SetDataField("VALOR_ORIGINAL_CIAP_BEM");
    // Each label names the field it stands for.
    LabelValorCredito->SetFocusControl(DBValorCredito);
    LabelNumeroParcela->SetFocusControl(cbNumeroParcela);
    LabelValorParcela->SetFocusControl(edtValorParcela);
    LabelValorOriginal->SetFocusControl(dbeValorOriginalCiap);
    bGerarParcelas = NovoComponente<TButton>(&E, p, "bGerarParcelas");
    bGerarParcelas->SetCaption("Gerar Parcelas");

    Q_CiapBem = NovoComponente<TQuery>(&E, nullptr, "Q_CiapBem");
    Q_CiapBem->DatabaseName = "Data_Base";
    // Edits stay in the dataset's cache until AfterPost sends them through upd_CiapBem.
    Q_CiapBem->CachedUpdates = true;
    // Year and month follow the parcel's number, whatever order the rows come in.
    Q_CiapBem->SQL.SetText(
        "SELECT /*PRG #1757*/ C.ID_ITEM_ENTRADA_BEM_CIAP, C.SEQUENCIAL_ITEM_ENTRADA, C.NUMERO_PARCELA, C.VALOR,"
        " TO_CHAR(ADD_MONTHS(:DATA_AQUISICAO, C.NUMERO_PARCELA - 1), 'YYYY') ANO,"
        " TO_CHAR(ADD_MONTHS(:DATA_AQUISICAO, C.NUMERO_PARCELA - 1), 'MM') MES,"
        " (SELECT SUM(X.VALOR) FROM KODRU_MAT.ITEM_ENTRADA_BEM_CIAP X WHERE X.SEQUENCIAL_ITEM_ENTRADA ="
        " C.SEQUENCIAL_ITEM_ENTRADA) TOTAL_PARCELAS FROM KODRU_MAT.ITEM_ENTRADA_BEM_CIAP C"
        " WHERE C.SEQUENCIAL_ITEM_ENTRADA = :SEQUENCIAL_ITEM_ENTRADA ORDER BY C.NUMERO_PARCELA");
    upd_CiapBem = NovoComponente<TUpdateSQL>(&E, nullptr, "upd_CiapBem");
    // Only VALOR is written back; the OLD_ parameter finds the row by the key it had before the
    // edit.
    upd_CiapBem->ModifySQL.SetText(
        "UPDATE KODRU_MAT.ITEM_ENTRADA_BEM_CIAP SET VALOR = :VALOR WHERE ID_ITEM_ENTRADA_BEM_CIAP = :OLD_ID_ITEM_ENTRADA_BEM_CIAP");
    Q_CiapBem->SetUpdateObject(upd_CiapBem);
    Q_CiapBem->BeforeOpen = [this](TDataSet*) {
        Q_CiapBem->ParamByName("SEQUENCIAL_ITEM_ENTRADA")->SetAsFloat(Chave());
        // The query adds NUMERO_PARCELA - 1 months to this date: for an entry on 15 March 2024,
        // parcel 1 falls in 2024/03 and parcel 11 in 2025/01.
        Q_CiapBem->ParamByName("DATA_AQUISICAO")->SetValue(Cabecalho()->FieldByName("DATA_ENTRADA")->Value());
    };
    Q_CiapBem->AfterOpen = [](TDataSet* d) {
        if (TField* f = d->FindField("VALOR")) f->DisplayFormat = "R$ ,0.000;-R$ ,0.000";
    };
    // Each posted value goes to the database at once. CommitUpdates only empties the cache, so it
    // must follow ApplyUpdates; if that raises, the pending edit is still in the cache.
    Q_CiapBem->AfterPost = [](TDataSet* d) {
        auto* q = static_cast<TQuery*>(d);
        q->ApplyUpdates();
        q->CommitUpdates();
    };
    // Abort raises a silent exception that cancels the operation, so rows come from the package
    // and leave through excluirCiapItem, not through the grid.
    Q_CiapBem->BeforeInsert = [](TDataSet*) { Abort(); };
    Q_CiapBem->BeforeDelete = [](TDataSet*) { Abort(); };
    DS_CiapBem = NovoComponente<TDataSource>(&E, nullptr, "DS_CiapBem");
    DS_CiapBem->SetDataSet(Q_CiapBem);
    cxgCiap = NovoComponente<TcxGrid>(&E, P.tsCiap, "cxgCiap");
    cxgCiapDBTv1 = NovoComponente<TcxGridDBTableView>(&E, nullptr, "cxgCiapDBTv1");
    cxgCiapDBTv1->DataController()->SetDataSource(DS_CiapBem);
    cxgCiap->Levels()->Add()->SetGridView(cxgCiapDBTv1);
    cxgCiapDBTv1->OptionsData.Inserting = false;
    cxgCiapDBTv1->OptionsData.Deleting = false;
    cxgCiapDBTv1->OptionsView.Footer = true;
    cxgCiapDBTv1->OptionsView.GroupByBox = false;
    auto coluna = [&](const char* campo, const char* titulo) {
        TcxGridDBColumn* c = cxgCiapDBTv1->CreateColumn();
        c->SetName(std::string("cxgCiapDBTv1") + campo);
        c->SetCaption(titulo);
        c->DataBinding()->SetFieldName(campo);
        // Columns start with neither editing nor focus. VALOR gets its focus back below, and
        // PermiteEditarValor decides whether it can be edited.
        c->Options.Editing = c->Options.Focusing = false;
        return c;
    };
    cxgCiapDBTv1NUMERO_PARCELA = coluna("NUMERO_PARCELA", "Parcela");
    cxgCiapDBTv1ANO = coluna("ANO", "Ano");
    cxgCiapDBTv1MES = coluna("MES", "Mês");
    cxgCiapDBTv1VALOR = coluna("VALOR", "Valor");
    cxgCiapDBTv1VALOR->Options.Focusing = true;
    auto* moeda = cxgCiapDBTv1VALOR->SetPropertiesClass<TcxCurrencyEditProperties>();
    moeda->DecimalPlaces = 3;
    moeda->DisplayFormat = "R$ ,0.000;-R$ ,0.000";
    cxgCiapDBTv1VALOR->Summary()->SetFooterKind(skSum);
    cxgCiapDBTv1VALOR->Summary()->SetFooterFormat("R$ ,0.000;-R$ ,0.000");
    PermiteEditarValor(false);

    // The box also "clicks" when the row's data change; only a person's click (the box focused)
    // removes parcels.
    cbGerarCIAP->OnClick = [this](TObject*) {
        // With a false argument the method still shows or hides the fields, but its hiding branch
        // leaves the item's values and the stored parcels alone.
        if (P.ModoAT()) cbGerarCIAPClick(cbGerarCIAP->Tag() == 1 && F.ActiveControl() == cbGerarCIAP);
    };
    DBValorCredito->OnEnter = [this](TObject*) { DBValorCreditoEnter(); };
    DBValorCredito->OnExit = [this](TObject*) { DBValorCreditoExit(); };
    cbNumeroParcela->OnChange = [this](TObject*) { cbNumeroParcelaChange(); };
    cbNumeroParcela->OnExit = [this](TObject*) { cbNumeroParcelaExit(); };
    bGerarParcelas->OnClick = [this](TObject*) { bGerarParcelasClick(); };
    // The handler already on the page control is captured by value and run first, so whatever it
    // did on a page change still happens.
    P.pcPatrimonio->OnChange = [this, anterior = P.pcPatrimonio->OnChange](TObject* s) {
        if (anterior) anterior(s);
        if (P.pcPatrimonio->ActivePage() == P.tsCiap)
            PermiteEditarValor(TC("SITUACAO") != "F" && P.vOperacaoControlePatrimonial == "T");
    };
}

// The table and the column each have their own editing switch, and both must allow it before a
// value can be typed.
void TCiapItem::PermiteEditarValor(bool Permite) {
    cxgCiapDBTv1->OptionsData.Editing = Permite;
    cxgCiapDBTv1VALOR->Options.Editing = Permite;
}

void TCiapItem::MostraValorParcela() { edtValorParcela->SetText(FormatFloat("###,###,##0.000", ValorParcela)); }

// Open does nothing on an active query, so it is closed first; BeforeOpen then binds the current
// item and entry date.
void TCiapItem::AbreParcelas() {
    Q_CiapBem->Close();
    Q_CiapBem->Open();
}

void TCiapItem::cbGerarCIAPClick(bool Usuario) {
    const bool transf = P.vOperacaoControlePatrimonial == "T";
    std::initializer_list<TControl*> variaveis{LabelNumeroParcela, cbNumeroParcela, LabelValorParcela, edtValorParcela,
                                               LabelValorOriginal, dbeValorOriginalCiap};
    // Both conditions are needed: a marked box on a row that is not being edited also takes the
    // hiding branch.
    if (N("GERAR_CIAP_BEM") == 1 && Editando()) {
        for (TControl* c : std::initializer_list<TControl*>{LabelValorCredito, DBValorCredito, bGerarParcelas}) c->SetVisible(true);
        cxgCiap->SetEnabled(true);
        for (TControl* c : variaveis) c->SetVisible(transf);
        PermiteEditarValor(transf);
        // For operation "T" the count is emptied so that it can be entered in the fields just
        // shown. Otherwise those fields stay hidden and the count is fixed at 48.
        Define("NUMERO_PARCELA_CIAP_BEM", transf ? Variant::Null() : Variant(48.0));
        AbreParcelas();
    } else {
        for (TControl* c : std::initializer_list<TControl*>{LabelValorCredito, DBValorCredito, bGerarParcelas}) c->SetVisible(false);
        for (TControl* c : variaveis) c->SetVisible(false);
        ValorParcela = 0;
        MostraValorParcela();
        if (Usuario && Editando()) {
            Define("GERAR_CIAP_BEM", 0.0);
            // The old credit value has to be read before the next line zeroes the field, since P
            // needs both values for the depreciation base.
            P.valorBaseCiapOld = N("VALOR_BASE_CIAP_BEM");
            Define("VALOR_BASE_CIAP_BEM", 0.0);
            P.valorBaseCiapNew = 0;
            Define("VALOR_ORIGINAL_CIAP_BEM", 0.0);
            Define("NUMERO_PARCELA_CIAP_BEM", 0.0);
            // The cleared item is saved before its parcels are deleted.
            GravaItemSemEventos();
            excluirCiapItem(Chave());
        }
        Q_CiapBem->Close();
        cxgCiap->SetEnabled(false);
    }
    // Runs for both branches, after the old and new credit values have been settled.
    if (Editando()) P.Base_Depreciacao_Bem();
}

void TCiapItem::DBValorCreditoEnter() { P.valorBaseCiapOld = N("VALOR_BASE_CIAP_BEM"); }

// Worked case: 4800 typed with an empty count sets the count to 48 and the original value to 4800.
// As the value changed, ValorParcela is reset to 0, and for operation "T" it becomes 4800 / 48 =
// 100. A zero value empties the count instead.
void TCiapItem::DBValorCreditoExit() {
    const double v = N("VALOR_BASE_CIAP_BEM");
    if (v != 0 && N("NUMERO_PARCELA_CIAP_BEM") == 0) Define("NUMERO_PARCELA_CIAP_BEM", 48.0);
    if (v == 0) Define("NUMERO_PARCELA_CIAP_BEM", Variant::Null());
    P.valorBaseCiapNew = v;
    if (N("NUMERO_PARCELA_CIAP_BEM") == 48) Define("VALOR_ORIGINAL_CIAP_BEM", v);
    // An unchanged value keeps the current ValorParcela and skips the depreciation base.
    if (P.valorBaseCiapOld != P.valorBaseCiapNew) {
        ValorParcela = 0;
        MostraValorParcela();
        P.Base_Depreciacao_Bem();
        if (P.vOperacaoControlePatrimonial == "T") cbNumeroParcelaChange();
    }
}

void TCiapItem::cbNumeroParcelaChange() {
    const double n = N("NUMERO_PARCELA_CIAP_BEM");
    // An empty or zero count gives 0 instead of a division by zero. The quotient is not rounded:
    // 1000 over 3 parcels shows three decimals, but ValorParcela keeps the rest.
    ValorParcela = n > 0 ? N("VALOR_BASE_CIAP_BEM") / n : 0;
    MostraValorParcela();
}

// With 48 parcels the original value is locked and equal to the credit value. With another count
// it opens for typing, and a copy left over from the 48 case is cleared; an original value that
// differs from the credit value is kept.
void TCiapItem::cbNumeroParcelaExit() {
    if (N("NUMERO_PARCELA_CIAP_BEM") != 48) {
        dbeValorOriginalCiap->SetEnabled(true);
        dbeValorOriginalCiap->SetColor(clWhite);
        if (N("VALOR_ORIGINAL_CIAP_BEM") == N("VALOR_BASE_CIAP_BEM")) Define("VALOR_ORIGINAL_CIAP_BEM", 0.0);
    } else {
        dbeValorOriginalCiap->SetEnabled(false);
        dbeValorOriginalCiap->SetColor(clBtnFace);
        Define("VALOR_ORIGINAL_CIAP_BEM", N("VALOR_BASE_CIAP_BEM"));
    }
}

void TCiapItem::bGerarParcelasClick() {
    if (!P.ModoAT()) return;
    // Recusa is relied on to end the method here, because the count is the divisor further down.
    if (N("NUMERO_PARCELA_CIAP_BEM") <= 0)
        Recusa("O número de parcelas do CIAP deve ser informado. Por favor verifique!", mtError);
    if (N("VALOR_BASE_CIAP_BEM") <= 0) Recusa("O Valor Crédito do CIAP deve ser maior que zero. Por favor verifique!", mtError);
    GravaItemSemEventos();
    // A parcel value already worked out is used only while its field is visible; with the field
    // hidden it is always credit value over count.
    if (ValorParcela == 0 || !edtValorParcela->Visible()) ValorParcela = N("VALOR_BASE_CIAP_BEM") / N("NUMERO_PARCELA_CIAP_BEM");
    Executa("BEGIN /*PRG #1757*/ KODRU_MAT.PKG_ITEM_ENTRADA_BEM_CIAP.GERAR_PARCELA_ITEM_ENTRADA(SEQUENCIAL_ITEM_ENTRADA => :I,"
            " NUMERO_PARCELAS => :N, VALOR_CREDITO => :C, VALOR_PARCELA => :P); END;",
            {{"I", Variant(Chave())},
             {"N", Variant(N("NUMERO_PARCELA_CIAP_BEM"))},
             {"C", Variant(N("VALOR_BASE_CIAP_BEM"))},
             {"P", Variant(ValorParcela)}});
    GravaItemSemEventos();
    // The package writes the rows outside Q_CiapBem, so they appear only after a reopen.
    AbreParcelas();
}

bool TCiapItem::validaSomaParcelaCIAPBem() {
    const TModoPatrimonio modo{P.controle_patrimonial, P.vOperacaoControlePatrimonial};
    // Outside the AT mode there is no parcel sum to check, so the item passes.
    if (!modo.AT()) return true;
    AbreParcelas();
    return ValidaSomaParcelaCIAPLinha(TLinhaItem(Item(), Cabecalho()), modo, validaBaseCiap);
}

// Inside an open transaction the delete is left for the caller to commit or roll back. Otherwise,
// also when the database is not found, the block commits by itself.
void TCiapItem::excluirCiapItem(double sequencialItemEntrada) {
    TDatabase* db = TDatabase::FindDatabase("Data_Base");
    // Committing here would end the save or delete that called it.
    if (db && db->InTransaction())
        Executa("DELETE FROM KODRU_MAT.ITEM_ENTRADA_BEM_CIAP WHERE SEQUENCIAL_ITEM_ENTRADA = :I", {{"I", Variant(sequencialItemEntrada)}});
    else
        Executa("BEGIN DELETE FROM KODRU_MAT.ITEM_ENTRADA_BEM_CIAP WHERE SEQUENCIAL_ITEM_ENTRADA = :I; COMMIT; END;",
                {{"I", Variant(sequencialItemEntrada)}});
}
