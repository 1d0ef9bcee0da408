#pragma once
// The look-up dialog of the fifth generation: like TF_PesquisaGlobal2 (statement wrapped, search
// on any column with an operator, the typed value only in :ValorPesquisa) plus an ordering
// field, a search that accepts a single hit at once, and a ROWID column kept out of sight. One
// instance, F_PesquisaGlobal5, is created owned by the application when the library loads.

#include <string>

#include "src/core/C_PesquisaGlobal2.h"

class TF_PesquisaGlobal5 : public TFilter, public pesquisa::TMenusPesquisa, public pesquisa::TControlesPesquisa {
public:
    explicit TF_PesquisaGlobal5(TComponent* AOwner);

    // As TF_PesquisaGlobal2::Open; a non-empty OrderField orders the list by that column.
    Variant Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                 const std::string& OrderField);

    TQuery* Query;
    TDataSource* DataSource1;
    TDBGrid* DBGrid1;
    TSpeedButton* B_Localiza;
    TSpeedButton* B_Tabela;
    TPanel* Panel1;

    int ResultField = 1;

    void B_OKClick(TObject* Sender) override;
    void B_CancelaClick(TObject* Sender) override;
    void B_LocalizaClick(TObject* Sender);
    void DBGrid1TitleClick(TColumn* Column);
    void DBGrid1DblClick(TObject* Sender);
    void Word_SearchKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void Word_SearchChange(TObject* Sender);
    void Localizar1Click(TObject* Sender);
    void QueryAfterOpen(TDataSet* DataSet);
    void FormShow(TObject* Sender);

private:
    bool wordSearch_ = false;
};

extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
