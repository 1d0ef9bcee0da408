#pragma once
// TF_FiltroGlobal: the criteria dialog of the TF_EntryGrid2 lists. The user writes a WHERE text
// in MemoWhere (by hand or with the operator buttons, which write the values as literals of
// the field's kind) and picks an ordering; OK builds
//     SELECT * FROM ( <SQL_MAINTABLE>) X where (<criteria>) AND (<CONDICAO_EXTRA>) <ordering>
// checks it by running it once with "and 1 = 0", and returns it from Filtro.
//
// The typed criteria must be one well-formed condition (no unbalanced parentheses, no second
// statement, no comments), so that the fixed extra condition always applies; anything else is
// refused with the filter's error message before the database is asked.

#include <string>
#include <vector>

#include "platform/data/DBTables.h"
#include "platform/ui/StdCtrls.h"
#include "src/core/C_Filter.h"

struct TParametroFiltro {
    Variant Valor;
    std::string Nome;
    TFieldType Tipo = ftUnknown;
};

// The value as a literal of the field's kind: a quoted text (quotes doubled) for a text field,
// TO_DATE('dd/mm/yyyy', 'DD-MM-YYYY') for a date field (a value that is not a date shows
// MensagemData as an error and aborts), and for other fields the value as typed when it is a
// plain number, else a quoted text.
std::string LiteralCampo(const TField* Campo, const std::string& Valor, const std::string& MensagemData);
// A text literal: the value between single quotes, every quote inside doubled.
std::string LiteralTexto(const std::string& Valor);
// A field name between double quotes, every double quote inside doubled.
std::string NomeCampoSQL(const std::string& Campo);
// The database's message as the error dialog translates it (the raw one when that fails).
std::string MensagemBancoTraduzida(const std::string& Mensagem);
// Whether a typed criteria text is one well-formed condition; Motivo says why not.
bool CriterioValido(const std::string& Criterio, std::string& Motivo);

class TF_FiltroGlobal : public TFilter {
public:
    explicit TF_FiltroGlobal(TComponent* AOwner);

    TPageControl* PageControl1;
    TTabSheet* TabSheet1;  // Critério de Seleção
    TTabSheet* TabSheet2;  // Classificação
    TLabel* Label1;
    TListBox* ListFieldWhere;
    TLabel* Label2;
    TMemo* MemoWhere;
    TSpeedButton* SpeedButton1;  // &Limpar
    TSpeedButton* SpeedButton2;  // &Restaurar
    TGroupBox* GroupBox1;        // Operadores
    TSpeedButton* B_Igual;
    TSpeedButton* B_Diferente;
    TSpeedButton* B_Menor;
    TSpeedButton* B_Maior;
    TSpeedButton* B_MenorIgual;
    TSpeedButton* B_MaiorIgual;
    TSpeedButton* B_AbreParenteses;
    TSpeedButton* B_FechaParenteses;
    TSpeedButton* B_E;
    TSpeedButton* B_OU;
    TSpeedButton* B_IniciadoPor;
    TSpeedButton* B_FinalizadoPor;
    TSpeedButton* B_Contendo;
    TSpeedButton* B_Periodo;
    TLabel* Label3;
    TListBox* ListFieldOrder;
    TLabel* Label4;
    TListBox* ListFieldOrderSelect;
    TSpeedButton* B_adiciona;
    TSpeedButton* B_Remove;
    TCheckBox* ckDesc;
    TQuery* Query1;

    TQuery* MTable = nullptr;
    std::string StrWhere;
    std::string SQLCommand;
    std::string ResultCommand;
    std::vector<TParametroFiltro> ParametersValues;
    int ParametersCount = 0;
    Variant Valor;
    std::string SQL_MAINTABLE;
    std::string CONDICAO_EXTRA;

    // The new statement (OK), or MainTable's current SQL text (Cancel, or a refused statement
    // when Oculto runs the OK step without showing the dialog).
    std::string Filtro(TQuery*& MainTable, bool Oculto);

    void Expressao(const std::string& titulo, const std::string& operador);
    void ExpressaoLike(int opcao);
    void Periodo();
    void Adiciona();
    void Remove();
    void B_OKClick(TObject* Sender) override;
    void B_CancelaClick(TObject* Sender) override;

private:
    TField* CampoSelecionado() const;
    void Acrescenta(const std::string& Texto);
    TSpeedButton* Operador(const std::string& Name, const std::string& Caption, const std::string& Hint);
    bool aceito_ = false;
};
