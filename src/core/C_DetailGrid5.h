#pragma once
// TF_DetailGrid5: the record editor of the "5" generation, TF_DetailGrid2's twin: the same
// entry points and save transaction (Novo and Grava are plain methods here), the save and new
// buttons leave the focused editor first, the delete takes the caller's answer when it asks
// nothing, the close question comes in the current language, and CliqueTitulo orders a data
// grid's query by the clicked column.

#include "src/core/C_DetailGrid2.h"
#include "platform/ui/DBGrids.h"

class TF_DetailGrid5 : public TForm, public TMenusEditor, public TEstadoEditor {
public:
    explicit TF_DetailGrid5(TComponent* AOwner);

    TPanel* Panel_ToolBar;
    TPanel* Panel_TopToolBar;
    TToolBar* ToolBar1;
    TBevel* Bevel_Panel;
    TToolButton* Template_Separator1;
    TSpeedButton* B_Novo;
    TSpeedButton* B_Grava;
    TToolButton* Template_Separator2;
    TSpeedButton* B_Sair;
    TsiLang* siLang_F_DetailGrid5;

    void NovoRegistro(TQuery* MTable);
    void AlteraRegistro(TQuery* MTable);
    // Deletes on Yes: the answer to IDS_0 when Pergunta, else Retorno.
    void ExcluiRegistro(TQuery* MTable, bool Pergunta, TModalResult Retorno);
    void ConsultaRegistro(TQuery* MTable);

    void Novo();
    void Grava();
    void Altera();
    void Cancela();
    // Takes the focus away from the focused control (a data-aware edit's exit handler runs
    // once, its text having reached the field) and gives it back.
    void ExecutaOnExit();
    // Title click of a data grid: orders its query by the column.
    void CliqueTitulo(TColumn* Column);

    virtual void B_GravaClick(TObject* Sender);
    virtual void B_NovoClick(TObject* Sender);
    virtual void B_SairClick(TObject* Sender);
    virtual void Sair1Click(TObject* Sender);
    virtual void Grava1Click(TObject* Sender);
    virtual void Novo1Click(TObject* Sender);
    virtual void FormCreate(TObject* Sender);
    virtual void FormShow(TObject* Sender);
    virtual void FormActivate(TObject* Sender);
    virtual void FormClose(TObject* Sender, TCloseAction& Action);
    virtual void FormKeyPress(TObject* Sender, char32_t& Key);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
};
