#pragma once
// The look-up dialog whose caller writes the statement into its query. One instance,
// F_PesquisaGlobal, is created owned by the application when the library loads.
//
//     F_PesquisaGlobal->Query->SQL.Clear();
//     F_PesquisaGlobal->Query->SQL.Add("SELECT hb.CODIGO, hb.DESCRICAO FROM ... WHERE ...");
//     F_PesquisaGlobal->Query->SQL.Add("and hb.DESCRICAO like :WordSearch");
//     F_PesquisaGlobal->ResultField = 1;
//     F_PesquisaGlobal->WordSearch = true;
//     Variant codigo = F_PesquisaGlobal->Open();
//
// In word-search mode the typed text reaches the statement only through :WordSearch.

#include <string>
#include <vector>

#include "platform/data/DBTables.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "src/core/C_Filter.h"
#include "src/core/C_PesquisaGlobal2.h"

class TF_PesquisaGlobal : public TFilter, public pesquisa::TMenusPesquisa {
public:
    explicit TF_PesquisaGlobal(TComponent* AOwner);

    // Shows the caller's statement; column ResultField (1-based) of the row chosen with OK, Null on
    // Cancel. Results then holds every column of that row.
    Variant Open();
    // Column Index (1-based) of the last chosen row.
    Variant GetResults(int Index) const;

    TQuery* Query;
    TDataSource* DataSource1;
    TDBGrid* DBGrid1;
    TSpeedButton* B_Tabela;
    TPanel* Panel1;
    TSpeedButton* B_Pesquisa;
    TLabel* Label1;
    TEdit* Word_Search;
    TRadioButton* RadioButton1;
    TRadioButton* RadioButton2;
    TRadioButton* RadioButton3;

    int ResultField = 1;
    bool WordSearch = false;
    std::vector<Variant> Results;

    void B_OKClick(TObject* Sender) override;
    void B_CancelaClick(TObject* Sender) override;
    void B_PesquisaClick(TObject* Sender);
    void DBGrid1TitleClick(TColumn* Column);
    void DBGrid1DblClick(TObject* Sender);
    void Localizar1Click(TObject* Sender);
    void FormShow(TObject* Sender);

private:
    void DefineWordSearch();
};

// The statement of a title click on the column Campo: the base and the where part of S kept,
// then " order by "Campo"" ascending, or descending when S was ordered by it ascending (a second
// click on a column ordered that way drops the ordering, as the original did).
std::string OrdenaTextoPorTitulo(const std::string& S, const std::string& Campo);
// The title click of a look-up grid: reorders its query by the column; a statement the database
// refuses shows "Erro no filtro!" and the former statement comes back.
void OrdenaPesquisaPorTitulo(TDBGrid* Grid, TColumn* Column);

extern TF_PesquisaGlobal* F_PesquisaGlobal;
