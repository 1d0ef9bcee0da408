#pragma once
// The multi-select look-up dialog of the report family. Like TF_PesquisaGlobal5 it lists a
// caller's statement and searches on one of its columns (the typed value only in
// :ValorPesquisa), but it shows the rows in a DevExpress grid, can keep to the active or the
// inactive rows of an active column, can let the user tick several rows, and returns texts.
// One instance, F_PesquisaGlobal5Report, is created owned by the application when the library
// loads; LibExit leaves it to the application.
//
//     F_PesquisaGlobal5Report->parametrosPesquisa.Sql = "SELECT 0 SEL, CODIGO, NOME, ATIVO FROM ...";
//     F_PesquisaGlobal5Report->parametrosPesquisa.utilizaMultiplasSelecao = true;
//     std::unique_ptr<TStringList> codigos = F_PesquisaGlobal5Report->Open();  // nullptr: cancelled
//
// The statement's rules: in multi-select mode its first column is SEL (0 or 1); the active
// column, when there is one, is its last; at most nine other columns. The ticks stay in the
// query's cache and never reach the database. parametrosPesquisa goes back to its defaults
// after every Open, so a caller sets it before each one.

#include <memory>
#include <string>

#include "platform/data/DBTables.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/cxGrid.h"
#include "src/core/C_Filter.h"
#include "src/core/C_PesquisaGlobal2.h"

struct TParametrosPesquisa {
    std::string Sql;
    // Multi-select: the position of the column returned for each ticked row, from 0 with SEL at 0.
    Variant ResultField = 1;
    Variant DefaultField = 2;     // 1-based entry of the field list
    Variant DefaultOperator = 3;  // 1-based entry of the operator list (3: "Contendo")
    std::string nomeCampoAtivo;   // the column telling active (1) from inactive (0) rows
    pgStyle Style = pgWordSearch; // kept for the caller; the search panel always shows
    bool utilizaMultiplasSelecao = false;
    bool EscondeCheckAtivoInativo = false;
};

class TF_PesquisaGlobal5Report : public TFilter,
                                 public pesquisa::TMenusPesquisa,
                                 public pesquisa::TControlesPesquisa {
public:
    static constexpr int ColunasDados = 9;

    explicit TF_PesquisaGlobal5Report(TComponent* AOwner);

    // The chosen row's columns as texts (single mode, or a multi-select result of one row), or
    // the ResultField column of every ticked row; nullptr when the user cancels. A statement
    // the database refuses, or one with more columns than the grid holds, ends without a list
    // and without a message.
    std::unique_ptr<TStringList> Open();

    TParametrosPesquisa parametrosPesquisa;

    TPanel* Panel1;
    TPanel* pnlAtivo;
    TCheckBox* chkAtivos;
    TCheckBox* chkInativos;
    TSpeedButton* B_Localiza;
    TSpeedButton* B_Tabela;
    TPanel* pnlMultiplasSelecao;
    TSpeedButton* b_SelecionarTodos;
    TSpeedButton* b_DesmarcarTodos;
    TSpeedButton* b_InverterSelecao;
    TcxGrid* cxGrid1;
    TcxGridDBTableView* cxGrid1DBTableView1;
    TcxGridLevel* cxGrid1Level1;
    TcxGridDBColumn* grdColunSelecionado;
    TcxGridDBColumn* grdColuna[ColunasDados];
    TcxGridDBColumn* grdAtivo;
    TDataSource* DataSource1;
    TQuery* Query;
    TUpdateSQL* UPD_Query;

    void B_OKClick(TObject* Sender) override;
    void B_CancelaClick(TObject* Sender) override;
    void B_LocalizaClick(TObject* Sender);
    void Localizar1Click(TObject* Sender);
    void Word_SearchChange(TObject* Sender);
    void Word_SearchKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void chkAtivosClick(TObject* Sender);
    void b_SelecionarTodosClick(TObject* Sender);
    void b_DesmarcarTodosClick(TObject* Sender);
    void b_InverterSelecaoClick(TObject* Sender);
    void cxGrid1DBTableView1DblClick(TObject* Sender);
    // Row colours: the selected row white on dark blue, an inactive row red, the rest black.
    void cxGrid1DBTableView1CustomDrawCell(TcxGridTableView* Sender, TcxCustomGridRecord* ARecord,
                                           TcxGridColumn* AItem, TcxStyle*& AStyle);
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);

    // The defaults of parametrosPesquisa.
    void ResetaParametros();

private:
    TcxStyle* styleSelecionado_;
    TcxStyle* styleInativo_;
    TcxStyle* styleNormal_;
    bool mostrando_ = false;

    TcxGridDBColumn* ColunaNaPosicao(int Posicao) const;
    void MontaSQLBase();
    void MarcaLinhas(int Modo);  // 1 tick, 0 untick, -1 flip
};

extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;
