#pragma once
// The look-up dialog that takes the statement as an argument and lets the user search on any of
// its columns with an operator. One instance, F_PesquisaGlobal2, is created owned by the
// application when the library loads and is shared by every screen: what the user left in it
// (search text, case mode) stays for the next call.
//
// The caller's statement is wrapped as
//     SELECT * FROM (
//     <statement>
//     )
//     /* Clausula WHERE */
//     /* Clausula ORDER BY */
// so the column names it gives ("Código", "Descrição") can be used by the search line. A search
// puts "WHERE <column> <operator> :ValorPesquisa" after the WHERE marker; the typed value only
// ever travels in that parameter, and the column comes from the statement's own field list.
// This header also holds what the other search dialogs (C_PesquisaGlobal5,
// C_PesquisaGlobal5Report) share.

#include <functional>
#include <string>

#include "platform/data/DBTables.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "src/core/C_Filter.h"

// pgSingle: the plain list; pgWordSearch: the list with the search panel.
enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

// The case modes of the search panel: "&Maiúsculas", "Mi&núsculas", "&Idêntico".
enum class TModoCaixa { Maiusculas, Minusculas, Identico };

namespace pesquisa {

inline constexpr const char* MarcaWhere = "/* Clausula WHERE */";
inline constexpr const char* MarcaOrderBy = "/* Clausula ORDER BY */";
inline constexpr const char* ParametroValor = "ValorPesquisa";

// A column name as the wrapped statements use it: between double quotes, inner quotes doubled.
std::string Campo(const std::string& Nome);

// The comparison of one search operator ("Contendo", "Iniciado", "Finalizado", "=", "<", "<=",
// ">", ">=", "<>") against :ValorPesquisa; Parametro receives the value that parameter takes.
// Any other operator raises: the operator text goes into the statement, so only these pass.
std::string Predicado(const std::string& Operador, const std::string& Valor, std::string& Parametro);

// Puts "WHERE <column by case mode> <comparison>" between the last WHERE marker and the last
// ORDER BY marker of a wrapped statement (an ordering after the ORDER BY marker stays) and
// returns the value :ValorPesquisa must take.
std::string AplicaPesquisa(TStrings& SQL, const std::string& NomeCampo, TModoCaixa Modo,
                           const std::string& Operador, const std::string& Texto);

// Replaces what follows the last ORDER BY marker by "ORDER BY <column>" (ascending).
void AplicaOrdenacao(TStrings& SQL, const std::string& NomeCampo);

// Runs Muda (which rewrites the query's statement or parameters) and opens the query again. When
// that fails the former statement and parameters come back and the list is reopened on the row
// it showed, then the failure goes on to the error dialog: a refused search never empties the
// list.
void ReabrePreservando(TQuery& Query, const std::function<void()>& Muda);

// Replaces the statement by Abre, the caller's Sql, Fecha and the WHERE and ORDER BY markers.
void Envolve(TStrings& SQL, const std::string& Abre, const std::string& Sql, const std::string& Fecha);

// The case mode chosen on the search panel ("&Maiúsculas" unless one of the others is).
TModoCaixa ModoCaixa(const TRadioButton& Minuscula, const TRadioButton& Identico);

// The panel's search on the look-up query, under the hourglass: Prepara (when given) rewrites the
// statement first, then the WHERE line goes in, Acrescenta (when given) adds its lines, the typed
// text goes into :ValorPesquisa and the query opens again, or comes back as it was when refused.
void Localiza(TQuery& Query, const std::string& Campo, TModoCaixa Modo, const std::string& Operador,
              const std::string& Texto, const std::function<void(TStrings&)>& Prepara = {},
              const std::function<void(TStrings&)>& Acrescenta = {});

// A grid title click: the list ordered by that column, under the hourglass. The name is taken
// by value: it is usually the clicked column's own, and the reopen frees that column.
void OrdenaPorTitulo(TQuery& Query, std::string Campo);

// After a search: true when the list holds a single row (the answer); with more rows the first
// becomes current.
bool LinhaUnica(TQuery& Query);

// The menus every search dialog carries.
struct TMenusPesquisa {
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* Pesquisar1 = nullptr;
    TMenuItem* OK1 = nullptr;
    TMenuItem* Cancela1 = nullptr;
    TPopupMenu* PopupMenu2 = nullptr;
    TMenuItem* Localizar1 = nullptr;
};

// The column-search controls of the dialogs that search on any column.
struct TControlesPesquisa {
    TComboBox* ComboBox1 = nullptr;
    TComboBox* ComboBox2 = nullptr;
    TEdit* Word_Search = nullptr;
    TRadioButton* RadioMinuscula = nullptr;
    TRadioButton* RadioMaiuscula = nullptr;
    TRadioButton* RadioIdentico = nullptr;
};

// The dialogs' menus: PopupMenu1 with the search item Pesquisar1 (caption Pesquisar, F3, runs
// Pesquisa), OK1 ("OK", Enter) and Cancela1 ("Cancela", Esc); PopupMenu2 with Localizar1
// (caption Localizar, Enter). Each dialog attaches them where it wants them.
template <class F>
void MontaMenusPesquisa(F* Form, const std::string& Pesquisar, const std::string& Localizar,
                        const std::function<void(TObject*)>& Pesquisa) {
    Form->PopupMenu1 = NovoComponente<TPopupMenu>(Form, nullptr, "PopupMenu1");
    Form->Pesquisar1 = NovoItemMenu(Form, Form->PopupMenu1, "Pesquisar1", Pesquisar, "F3");
    Form->OK1 = NovoItemMenu(Form, Form->PopupMenu1, "OK1", "OK", "Enter");
    Form->Cancela1 = NovoItemMenu(Form, Form->PopupMenu1, "Cancela1", "Cancela", "Esc");
    Form->PopupMenu2 = NovoComponente<TPopupMenu>(Form, nullptr, "PopupMenu2");
    Form->Localizar1 = NovoItemMenu(Form, Form->PopupMenu2, "Localizar1", Localizar, "Enter");
    Form->Pesquisar1->OnClick = Pesquisa;
    Form->OK1->OnClick = [Form](TObject* s) { Form->B_OKClick(s); };
    Form->Cancela1->OnClick = [Form](TObject* s) { Form->B_CancelaClick(s); };
    Form->Localizar1->OnClick = [Form](TObject* s) { Form->Localizar1Click(s); };
}

// The search controls of the fifth-generation dialogs on the form's Panel1, kept in the fields
// of the same names: the search text, the field list, the operator list (starting with
// "Iniciado") and the three case modes, "&Maiúsculas" chosen.
template <class F>
void MontaControlesPesquisa5(F* Form) {
    Form->Word_Search = NovoComponente<TEdit>(Form, Form->Panel1, "Word_Search");
    Form->Word_Search->SetText("");
    Form->Word_Search->SetTabOrder(0);
    Form->ComboBox1 = NovoComponente<TComboBox>(Form, Form->Panel1, "ComboBox1");
    Form->ComboBox1->SetStyle(csDropDownList);
    Form->ComboBox1->SetTabOrder(1);
    Form->ComboBox2 = NovoComponente<TComboBox>(Form, Form->Panel1, "ComboBox2");
    Form->ComboBox2->SetStyle(csDropDownList);
    for (const char* op : {"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"})
        Form->ComboBox2->Items()->Add(op);
    Form->ComboBox2->SetTabOrder(2);
    Form->RadioMaiuscula = NovoComponente<TRadioButton>(Form, Form->Panel1, "RadioMaiuscula");
    Form->RadioMaiuscula->SetCaption("&Maiúsculas");
    Form->RadioMinuscula = NovoComponente<TRadioButton>(Form, Form->Panel1, "RadioMinuscula");
    Form->RadioMinuscula->SetCaption("Mi&núsculas");
    Form->RadioIdentico = NovoComponente<TRadioButton>(Form, Form->Panel1, "RadioIdentico");
    Form->RadioIdentico->SetCaption("&Idêntico");
    Form->RadioMaiuscula->SetChecked(true);
}

// The look-up query on "Data_Base" and its source DataSource1, kept in the form's fields.
template <class F>
void MontaQueryPesquisa(F* Form) {
    Form->Query = NovoComponente<TQuery>(Form, nullptr, "Query");
    Form->Query->DatabaseName = "Data_Base";
    Form->DataSource1 = NovoComponente<TDataSource>(Form, nullptr, "DataSource1");
    Form->DataSource1->SetDataSet(Form->Query);
}

// The read-only list DBGrid1 over DataSource1, filling the form; a title click orders it, a
// double click accepts.
template <class F>
void MontaGradePesquisa(F* Form) {
    Form->DBGrid1 = NovoComponente<TDBGrid>(Form, Form, "DBGrid1");
    Form->DBGrid1->SetAlign(alClient);
    Form->DBGrid1->SetDataSource(Form->DataSource1);
    Form->DBGrid1->SetReadOnly(true);
    Form->DBGrid1->SetOptions({dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs, dgTitleClick});
    Form->DBGrid1->OnTitleClick = [Form](TColumn* c) { Form->DBGrid1TitleClick(c); };
    Form->DBGrid1->OnDblClick = [Form](TObject* s) { Form->DBGrid1DblClick(s); };
}

// Shows the search panel, its button Botao and the search item (pgWordSearch) or hides them
// (pgSingle); shown, the field list gets the query's field names with entry DefaultField
// (1-based) chosen, and the operator list entry DefaultOperator.
template <class F>
void MostraPainelPesquisa(F* Form, TSpeedButton* Botao, pgStyle Style, int DefaultField, int DefaultOperator) {
    const bool mostra = Style == pgWordSearch;
    Botao->SetVisible(mostra);
    Form->Panel1->SetVisible(mostra);
    Form->Pesquisar1->SetEnabled(mostra);
    if (!mostra) return;
    Form->ComboBox1->Items()->Clear();
    Form->Query->GetFieldNames(*Form->ComboBox1->Items());
    Form->ComboBox1->SetItemIndex(DefaultField - 1);
    Form->ComboBox2->SetItemIndex(DefaultOperator - 1);
}

// Shows the dialog modally: column ResultField (1-based) of the current row on OK, else Null.
Variant EscolheLinha(TCustomForm& Form, TQuery& Query, int ResultField);

// The search panel at the top of a dialog (Altura pixels high), where its search controls sit.
TPanel* NovoPainelPesquisa(TComponent* Owner, TWinControl* Parent, int Altura);

// The invisible "&Tabela" button of the tool bar (no action).
TSpeedButton* NovoBotaoTabela(TComponent* Owner, TWinControl* Barra);

// The "&Localizar" button of the tool bar, disabled until there is a text to search.
TSpeedButton* NovoBotaoLocaliza(TComponent* Owner, TWinControl* Barra);

// Closes the look-up query however Open ends.
class TFechaAoSair {
public:
    explicit TFechaAoSair(TQuery& Query) : query_(Query) {}
    ~TFechaAoSair();
    TFechaAoSair(const TFechaAoSair&) = delete;
    TFechaAoSair& operator=(const TFechaAoSair&) = delete;

private:
    TQuery& query_;
};

// The hourglass cursor while a search runs; the former cursor comes back on any exit.
class TCursorEspera {
public:
    TCursorEspera();
    ~TCursorEspera();
    TCursorEspera(const TCursorEspera&) = delete;
    TCursorEspera& operator=(const TCursorEspera&) = delete;

private:
    TCursor anterior_;
};

}  // namespace pesquisa

class TF_PesquisaGlobal2 : public TFilter, public pesquisa::TMenusPesquisa, public pesquisa::TControlesPesquisa {
public:
    explicit TF_PesquisaGlobal2(TComponent* AOwner);

    // Lists the statement's rows; with pgWordSearch the search panel shows DefaultField (1-based
    // column) and DefaultOperator (1-based entry of the operator list) chosen. Returns column
    // ResultField (1-based) of the row chosen with OK, Null on Cancel. A statement the database
    // refuses raises before the dialog shows.
    Variant Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);

    TQuery* Query;
    TDataSource* DataSource1;
    TDBGrid* DBGrid1;
    TSpeedButton* B_Tabela;
    TPanel* Panel1;
    TSpeedButton* B_Pesquisa;

    int ResultField = 1;

    void B_OKClick(TObject* Sender) override;
    void B_CancelaClick(TObject* Sender) override;
    void B_PesquisaClick(TObject* Sender);
    void DBGrid1TitleClick(TColumn* Column);
    void DBGrid1DblClick(TObject* Sender);
    void DBGrid1KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void Word_SearchKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void Localizar1Click(TObject* Sender);
    void FormShow(TObject* Sender);
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
