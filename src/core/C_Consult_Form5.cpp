/*
 * Builds the toolbar of a query screen and reorders a grid's query when a column title is clicked.
 * The ordering lives in the SQL text itself: marker comments show where the generated tail starts,
 * so a later click can cut the old tail and write a new one.
 */
#include "src/core/C_Consult_Form5.h"

#include "platform/data/DBTables.h"
#include "platform/ui/DBGrids.h"

TF_Consult_Form5::TF_Consult_Form5(TComponent* AOwner) : TF_Single_Form5(AOwner) {
    SetBorderIcons(TBorderIcons{biSystemMenu, biMinimize, biMaximize});
    ToolButton2 = NovoDivisorBarra(this, ToolBar1, "ToolButton2");
    B_Localiza = NovoBotaoBarra(this, ToolBar1, "B_Localiza", "&Localizar", "Localiza um registro", 70, 26);
    b_detalhe = NovoBotaoBarra(this, ToolBar1, "b_detalhe", "&Detalhes", "Exibir detalhes do item selecionado", 70, 26);
    b_imprime = NovoBotaoBarra(this, ToolBar1, "b_imprime", "&Imprime", "Imprimir os dados da consulta", 70, 26);
    b_grafico = NovoBotaoBarra(this, ToolBar1, "b_grafico", "&Gráfico", "Exibir o gráfico da consulta", 70, 26);
    b_grafico->SetVisible(false);
    PrintDialog1 = NovoComponente<TPrintDialog>(this, nullptr, "PrintDialog1");
    B_Localiza->OnClick = [this](TObject* s) { B_LocalizaClick(s); };
}

void TF_Consult_Form5::B_LocalizaClick(TObject*) { SetActiveControl(nullptr); }

void TF_Consult_Form5::CliqueTitulo(TColumn* Column) {
    // A column without a grid or data source, or a data set that is not a TQuery, leaves
    // everything as it was.
    if (!Column || !Column->Grid() || !Column->Grid()->DataSource()) return;
    auto* q = dynamic_cast<TQuery*>(Column->Grid()->DataSource()->DataSet());
    if (!q) return;
    TCursor antes = Screen->Cursor();
    Screen->SetCursor(crHourGlass);
    try {
        TStringList sql = q->SQL;
        int marca = -1;
        for (int i = sql.Count() - 1; i >= 0; --i)
            if (sql[i].find("/* Clausula ORDER BY */") != std::string::npos) {
                marca = i;
                break;
            }
        if (marca > 0) {
            while (sql.Count() > marca) sql.Delete(sql.Count() - 1);
        } else {
            sql.Add("/* Clausula WHERE */");
        }
        sql.Add("/* Clausula ORDER BY */");
        sql.Add("ORDER BY \"" + Column->FieldName() + "\"");
        q->Close();
        q->SQL.Assign(sql);
        q->Open();
    } catch (...) {
        Screen->SetCursor(antes);
        throw;
    }
    Screen->SetCursor(antes);
}
