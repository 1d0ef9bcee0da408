/*
 * Supplies the freight parts of the invoice editor: the list of freight modalities and the rows
 * that tie a freight invoice to the goods invoices it covers. The editor owns the queries; the
 * component here gives them their SQL, events and buttons, and opens the line dialog on demand. In
 * the dialog the user enters a supplier and an invoice number, and the key is resolved from them
 * just before the inherited save runs. That order matters, because only the key is stored and the
 * date check before posting reads it.
 */
#include "src/invoices/U_Nota_Entrada_Detalhe_Frete.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/C_PesquisaGlobal2.h"
#include "src/core/U_KODRU.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Abas.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo_Comum.h"

using namespace nota_entrada_detalhe;

namespace {
constexpr Word kF3 = 114;
// Formats the day without the time, so two moments of the same day compare as equal in
// Q_Frete_NotaBeforePost. A null date gives an empty text.
std::string Data(const Variant& v) { return v.IsNullOrEmpty() ? std::string() : FormatDateTime("dd/mm/yyyy", v.AsDateTime()); }
}  // namespace

TF_Nota_Entrada_Frete_Novo* F_Nota_Entrada_Frete_Novo = nullptr;

// Binds the edits to the data source of the editor, so what is typed goes to the current row of
// Q_Frete_Nota. The reference to the editor is kept and must stay valid as long as the dialog
// lives.
TF_Nota_Entrada_Frete_Novo::TF_Nota_Entrada_Frete_Novo(TComponent* AOwner, TF_Nota_Entrada_Detalhe_Novo& Editor)
    : TF_DetailGrid2(AOwner), E(Editor) {
    SetName("F_Nota_Entrada_Frete_Novo");
    SetCaption("Rateio de Frete");
    DBEdit1 = NovoComponente<TDBEdit>(this, this, "DBEdit1");
    DBEdit1->SetDataSource(E.DS_Frete_Nota);
    DBEdit1->SetDataField("CODIGO_FORNECEDOR");
    b_fornecedor = NovoComponente<TSpeedButton>(this, this, "b_fornecedor");
    lblFornecedor = NovoComponente<TLabel>(this, this, "lblFornecedor");
    DBEdit2 = NovoComponente<TDBEdit>(this, this, "DBEdit2");
    DBEdit2->SetDataSource(E.DS_Frete_Nota);
    DBEdit2->SetDataField("NOTA_ENTRADA");
    b_Nota = NovoComponente<TSpeedButton>(this, this, "b_Nota");
    // Invoices are searched within one supplier, so the button waits until DBEdit1Exit finds a
    // supplier code.
    b_Nota->SetEnabled(false);
    Empilha({DBEdit1, DBEdit2});
    Rotulos(this, {{DBEdit1, "Fornecedor"}, {DBEdit2, "Nota Entrada"}});
    DBEdit1->OnExit = [this](TObject* s) { DBEdit1Exit(s); };
    DBEdit1->OnKeyDown = [this](TObject*, Word& Key, TShiftState) {
        if (Key == kF3) b_fornecedor->Click();
    };
    b_fornecedor->OnClick = [this](TObject*) {
        // The 2 selects the second column, so the search returns the supplier code and not the
        // name.
        Variant v = F_PesquisaGlobal2->Open("SELECT /*PRG #1754*/ F.RAZAO_SOCIAL \"Razão Social\", F.CODIGO_FORNECEDOR \"Código\", F.CGC \"CGC\", "
                                            "F.NOME_FANTASIA \"Fantasia\" FROM KODRU_MAT.FORNECEDOR F",
                                            2, 1, 1, pgWordSearch);
        if (v.IsNullOrEmpty() || !MainTable) return;
        Poe(MainTable, "CODIGO_FORNECEDOR", v);
        // The field was set from code, so the exit handler is called to refresh the name and
        // enable the invoice button.
        DBEdit1Exit(DBEdit1);
    };
    b_Nota->OnClick = [this](TObject*) {
        if (!MainTable) return;
        // Lists the invoices of the chosen supplier in the company of the header, latest issue
        // first. The number comes back, not the key, so invoices that share a number are told
        // apart only in ObtemSequencialNota.
        Variant v = F_PesquisaGlobal2->Open(
            "SELECT /*PRG #1754*/ N.NOTA_ENTRADA \"Nota Entrada\", N.SERIE \"Série\", N.ESPECIE \"Espécie\", N.DATA_ENTRADA \"Data Entrada\" "
            "FROM KODRU_MAT.NOTA_ENTRADA N WHERE N.CODIGO_FORNECEDOR = " + FloatToStr(Num(MainTable, "CODIGO_FORNECEDOR")) +
                " AND N.CODIGO_EMPRESA = " + FloatToStr(Num(E.Cabecalho(), "CODIGO_EMPRESA")) + " ORDER BY N.DATA_EMISSAO DESC",
            1, 1, 1, pgWordSearch);
        if (!v.IsNullOrEmpty()) Poe(MainTable, "NOTA_ENTRADA", v);
    };
    F_Nota_Entrada_Frete_Novo = this;
}

TF_Nota_Entrada_Frete_Novo::~TF_Nota_Entrada_Frete_Novo() {
    if (F_Nota_Entrada_Frete_Novo == this) F_Nota_Entrada_Frete_Novo = nullptr;
}

// Refreshes what depends on the supplier code. The label is emptied before the lookup, so an
// unknown code shows no name; a text that is not a number is looked up as -1.
void TF_Nota_Entrada_Frete_Novo::DBEdit1Exit(TObject*) {
    bool texto = !Trim(DBEdit1->Text()).empty();
    b_Nota->SetEnabled(texto);
    lblFornecedor->SetCaption("");
    if (!texto) return;
    TConsultaTemp f("SELECT /*PRG #1754*/ RAZAO_SOCIAL FROM KODRU_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :F",
                    {{"F", Variant(StrToFloatDef(Trim(DBEdit1->Text()), -1))}});
    if (!f.q->IsEmpty()) lblFornecedor->SetCaption(f.q->Fields[0]->AsString());
}

void TF_Nota_Entrada_Frete_Novo::ObtemSequencialNota() {
    // Without a number there is nothing to resolve, and the row keeps the key it has.
    if (!MainTable || Nulo(MainTable, "NOTA_ENTRADA")) return;
    std::string numero = Txt(MainTable, "NOTA_ENTRADA");
    double n = StrToFloat(numero);  // a number that is not one stops the save
    TConsultaTemp q("SELECT /*PRG #1754*/ N.SEQUENCIAL_NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA N WHERE N.NOTA_ENTRADA = :NUM "
                    "AND N.CODIGO_FORNECEDOR = :F AND N.CODIGO_EMPRESA = :E",
                    {{"NUM", Variant(n)}, {"F", MainTable->FieldByName("CODIGO_FORNECEDOR")->Value()},
                     {"E", E.Cabecalho()->FieldByName("CODIGO_EMPRESA")->Value()}});
    if (q.q->IsEmpty()) return;
    // Number, supplier and company do not identify an invoice for certain, since series and
    // species may differ. A single match is taken without asking.
    if (q.q->RecordCount() == 1) {
        Poe(MainTable, "SEQUENCIAL_NOTA_ENTRADA", q.q->Fields[0]->Value());
        return;
    }
    MessageDlg("Existe  mais de uma Nota de Entrada com o Número " + numero + " cadastrada para este Fornecedor\rPor favor clique em OK e "
               "selecione a Nota desejada",
               mtWarning, {mbOK});
    // The list repeats the same three conditions and adds series, species and dates to tell the
    // invoices apart. Column 6 is SEQUENCIAL_NOTA_ENTRADA, so this time the key comes back.
    // Closing the list without a choice leaves the row unchanged.
    Variant v = F_PesquisaGlobal2->Open(
        "SELECT /*PRG #1754*/ N.NOTA_ENTRADA \"Nota Entrada\", N.SERIE \"Série\", N.ESPECIE \"Espécie\", N.DATA_ENTRADA \"Data Entrada\", "
        "N.DATA_EMISSAO \"Data Emissão\", N.SEQUENCIAL_NOTA_ENTRADA \"Sequencial\" FROM KODRU_MAT.NOTA_ENTRADA N WHERE N.NOTA_ENTRADA = " +
            FloatToStr(n) + " AND N.CODIGO_FORNECEDOR = " + FloatToStr(Num(MainTable, "CODIGO_FORNECEDOR")) +
            " AND N.CODIGO_EMPRESA = " + FloatToStr(Num(E.Cabecalho(), "CODIGO_EMPRESA")),
        6, 1, 1, pgSingle);
    if (!v.IsNullOrEmpty()) Poe(MainTable, "SEQUENCIAL_NOTA_ENTRADA", v);
}

void TF_Nota_Entrada_Frete_Novo::B_GravaClick(TObject* Sender) {
    // Must come before the inherited save: Upd_Frete_Nota writes the key and not the number typed.
    // If the number cannot be converted, the exception leaves here and the inherited save is not
    // reached.
    ObtemSequencialNota();
    TF_DetailGrid2::B_GravaClick(Sender);
}

void TF_Nota_Entrada_Frete_Novo::B_NovoClick(TObject* Sender) {
    // The same resolution is needed here, because this button also hands the current row to the
    // inherited code.
    ObtemSequencialNota();
    TF_DetailGrid2::B_NovoClick(Sender);
}

// Configures queries and controls that the editor has already created, so it must run after they
// exist. The objects it adds are owned by the editor too.
TFreteNotaEntrada::TFreteNotaEntrada(TF_Nota_Entrada_Detalhe_Novo& Editor) : TComponent(&Editor), E(Editor) {
    SetName("FreteNotaEntrada");
    // CODIGO is what the header stores: modality 0 becomes "C", 1 becomes "F", and the others keep
    // their number as text, so 9 becomes "9".
    TQuery* m = E.Q_ModalidadeFrete;
    // Before layout 4.00 only the modalities 0 to 4 and 9 exist.
    m->SQL.SetText(
        "SELECT /*PRG #1754*/ N.CODIGO_MODALIDADE_FRETE, SUBSTR(N.CODIGO_MODALIDADE_FRETE || ' - ' || N.DESCRICAO, 1, 120) DESCRICAO, "
        "DECODE(N.CODIGO_MODALIDADE_FRETE, 0, 'C', 1, 'F', TO_CHAR(N.CODIGO_MODALIDADE_FRETE)) CODIGO FROM KODRU_FIS.MODALIDADE_FRETE_NFE N "
        "WHERE (N.CODIGO_MODALIDADE_FRETE IN (0, 1, 2, 3, 4, 9) OR NVL(TO_NUMBER(SUBSTR(:VERSAO_XML_NFE, 1, 1)), 0) > 3) "
        "ORDER BY N.CODIGO_MODALIDADE_FRETE");
    // The version is read again at each opening. With no open parameters or an empty version,
    // "3.10" is used: its first digit 3 is not above 3, so the short list applies, while "4.00"
    // gives 4 and lets every modality through.
    m->BeforeOpen = [this](TDataSet*) {
        std::string versao = E.Q_Parametros->Active() && !E.Q_Parametros->IsEmpty() ? Txt(E.Q_Parametros, "VERSAO_XML_NFE") : "";
        E.Q_ModalidadeFrete->ParamByName("VERSAO_XML_NFE")->SetValue(Variant(versao.empty() ? std::string("3.10") : versao));
    };
    DS_ModalidadeFrete = NovoComponente<TDataSource>(&E, nullptr, "DS_ModalidadeFrete");
    DS_ModalidadeFrete->SetDataSet(m);
    E.cbModalidadeFrete->SetListSource(DS_ModalidadeFrete);
    E.cbModalidadeFrete->SetKeyField("CODIGO");
    E.cbModalidadeFrete->SetListField("DESCRICAO");

    TQuery* q = E.Q_Frete_Nota;
    // The two keys are easy to confuse: SEQUENCIAL_NOTA_FRETE is the freight invoice open in the
    // editor and is matched to the parameter, while SEQUENCIAL_NOTA_ENTRADA is the goods invoice
    // covered. The outer joins keep a row visible even when it has no covered invoice yet.
    q->SQL.SetText(
        "SELECT /*PRG #1754*/ FN.SEQUENCIAL_FRETE_NOTA_ENTRADA, FN.SEQUENCIAL_NOTA_FRETE, FN.SEQUENCIAL_NOTA_ENTRADA, N.NOTA_ENTRADA, N.SERIE, "
        "N.ESPECIE, N.DATA_ENTRADA, N.VALOR_TOTAL, F.RAZAO_SOCIAL, N.CODIGO_FORNECEDOR FROM KODRU_MAT.FRETE_NOTA_ENTRADA FN, "
        "KODRU_MAT.NOTA_ENTRADA N, KODRU_MAT.FORNECEDOR F WHERE FN.SEQUENCIAL_NOTA_FRETE = :sequencial_nota_entrada "
        "AND N.SEQUENCIAL_NOTA_ENTRADA(+) = FN.SEQUENCIAL_NOTA_ENTRADA AND F.CODIGO_FORNECEDOR(+) = N.CODIGO_FORNECEDOR");
    // The query joins three tables, so its changes are cached and sent through Upd_Frete_Nota,
    // which touches FRETE_NOTA_ENTRADA alone. The joined columns are for display.
    q->CachedUpdates = true;
    Upd_Frete_Nota = NovoComponente<TUpdateSQL>(&E, nullptr, "Upd_Frete_Nota");
    Upd_Frete_Nota->InsertSQL.SetText(
        "INSERT INTO KODRU_MAT.FRETE_NOTA_ENTRADA (SEQUENCIAL_FRETE_NOTA_ENTRADA, SEQUENCIAL_NOTA_FRETE, SEQUENCIAL_NOTA_ENTRADA) "
        "VALUES (:SEQUENCIAL_FRETE_NOTA_ENTRADA, :SEQUENCIAL_NOTA_FRETE, :SEQUENCIAL_NOTA_ENTRADA)");
    // Only the covered invoice can change; the link to the freight invoice is fixed at insertion.
    // The OLD_ parameter carries the key as it was read.
    Upd_Frete_Nota->ModifySQL.SetText(
        "UPDATE KODRU_MAT.FRETE_NOTA_ENTRADA SET SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA "
        "WHERE SEQUENCIAL_FRETE_NOTA_ENTRADA = :OLD_SEQUENCIAL_FRETE_NOTA_ENTRADA");
    Upd_Frete_Nota->DeleteSQL.SetText(
        "DELETE FROM KODRU_MAT.FRETE_NOTA_ENTRADA WHERE SEQUENCIAL_FRETE_NOTA_ENTRADA = :OLD_SEQUENCIAL_FRETE_NOTA_ENTRADA");
    q->SetUpdateObject(Upd_Frete_Nota);
    q->AfterOpen = [](TDataSet* d) {
        if (TField* f = d->FindField("VALOR_TOTAL")) f->DisplayFormat = "###,###,##0.00";
    };
    // Gives a new row its own key from the sequence and ties it to the invoice in the header, so
    // the header must already have its key. A cancelled row leaves a gap in the sequence.
    q->AfterInsert = [this](TDataSet* d) {
        TConsultaTemp s("SELECT KODRU_MAT.SQ_FRETE_NOTA_ENTRADA.NEXTVAL SEQUENCIAL FROM DUAL");
        Poe(d, "SEQUENCIAL_FRETE_NOTA_ENTRADA", s.q->Fields[0]->Value());
        Poe(d, "SEQUENCIAL_NOTA_FRETE", E.Cabecalho()->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value());
    };
    q->BeforePost = [this](TDataSet* d) { Q_Frete_NotaBeforePost(d); };
    B_Adiciona_Nota = NovoComponente<TSpeedButton>(&E, E.panelFrete, "B_Adiciona_Nota");
    B_Exclui_Nota = NovoComponente<TSpeedButton>(&E, E.panelFrete, "B_Exclui_Nota");
    B_Adiciona_Nota->OnClick = [this](TObject* s) { B_Adiciona_NotaClick(s); };
    B_Exclui_Nota->OnClick = [this](TObject* s) { B_Exclui_NotaClick(s); };
}

TF_Nota_Entrada_Frete_Novo* TFreteNotaEntrada::Dialogo() {
    return E.SubFormSobDemanda(dialogo_, sfFrete, E);
}

void TFreteNotaEntrada::B_Adiciona_NotaClick(TObject*) {
    // Comes first because the new row copies the key of the header.
    GravaNotaEmEdicao(E);
    if (!E.Q_Frete_Nota->Active()) ReabreDaNota(E, E.Q_Frete_Nota);
    Dialogo()->NovoRegistro(E.Q_Frete_Nota);
    // Number, series, total and supplier name come from the joins, so the list is read again to
    // show them for the new row.
    ReabreDaNota(E, E.Q_Frete_Nota);
}

void TFreteNotaEntrada::B_Exclui_NotaClick(TObject*) {
    if (!E.Q_Frete_Nota->Active() || E.Q_Frete_Nota->IsEmpty()) return;
    Dialogo()->ExcluiRegistro(E.Q_Frete_Nota);
}

// Asks for confirmation when the covered invoice and the freight invoice have different entry
// dates. A row without a key, or whose key finds no invoice, is posted without a question.
void TFreteNotaEntrada::Q_Frete_NotaBeforePost(TDataSet* d) {
    if (Nulo(d, "SEQUENCIAL_NOTA_ENTRADA")) return;
    TConsultaTemp n("SELECT /*PRG #1754*/ NOTA_ENTRADA, DATA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :N",
                    {{"N", d->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value()}});
    if (n.q->IsEmpty()) return;
    TDataSet* cab = E.Cabecalho();
    std::string coberta = Data(n.q->FieldByName("DATA_ENTRADA")->Value()), propria = Data(cab->FieldByName("DATA_ENTRADA")->Value());
    // The question appears only when the days differ, including when just one of the dates is
    // missing. Any answer but yes raises EAbort and stops the post.
    if (coberta != propria &&
        MessageDlg("A nota entrada " + Txt(n.q, "NOTA_ENTRADA") + " a qual irá fazer o rateio possui data entrada " + coberta +
                       " diferente da nota do frete " + propria + ", deseja prosseguir ?",
                   mtConfirmation, mbYesNo) != mrYes)
        Abort();
}
