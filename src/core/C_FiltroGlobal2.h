#pragma once
// TF_FiltroGlobal2: the criteria dialog of the TF_EntryGrid5 lists. The user fills rows of
// field, operator, values and connector (Q_Criterio, kept in the cache only); on OK the dialog
// rewrites the list's query between the markers "/* Clausula WHERE */" and
// "/* Clausula ORDER BY */", checks it by opening it once with "1 = 0" and reopens the list.
// Values reach the statement only as literals of their field's kind; a field or operator that
// is not one of the dialog's own is refused.

#include <string>
#include <vector>

#include "platform/data/DBTables.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "src/core/C_Filter.h"

class TF_FiltroGlobal2 : public TFilter {
public:
    explicit TF_FiltroGlobal2(TComponent* AOwner);

    TQuery* Q_Criterio;
    TUpdateSQL* Upd_Criterio;
    TDataSource* DS_Criterio;
    TLabel* Label1;  // Critério de Seleção
    TLabel* Label2;  // Campo
    TLabel* Label3;  // Operador
    TLabel* Label4;  // Valor
    TDBCtrlGrid* DBCtrlGrid1;
    TDBComboBox* DBComboBox1;  // CAMPO
    TDBComboBox* DBComboBox2;  // OPERADOR
    TDBEdit* DBEdit1;          // VALOR1
    TDBEdit* DBEdit2;          // VALOR2
    TDBComboBox* DBComboBox3;  // CONECTOR
    TDBNavigator* DBNavigator1;
    TQuery* QryTeste;

    std::vector<Variant> ParametersValues;
    std::string CampoDefault;
    bool OK = false;

    // Shows the dialog over MTable's rows; on OK with a statement the database accepts, MTable
    // is rewritten and reopened and OK is set.
    void Filtro(TQuery*& MTable);

    void Q_CriterioAfterInsert(TDataSet* DataSet);
    void DBComboBox2Change(TObject* Sender);
    void DBEdit1Click(TObject* Sender);
    void DBEdit2Click(TObject* Sender);
    void B_OKClick(TObject* Sender) override;
    void B_CancelaClick(TObject* Sender) override;

private:
    // The new statement lines (criteria part) and ordering part; false when a row names a field
    // or operator the dialog does not know.
    bool MontaComando(TQuery* MTable, std::vector<std::string>& Linhas, std::vector<std::string>& Ordem, int& Criterios);
};
