#pragma once
// The item editor's import tab: the declaration's clearance state and exporter look-ups, and the
// declaration's additions (KODRU_MAT.ITEM_ENTRADA_ADICAO), each edited in the small form
// TF_NotaEntradaDetalheItemAdicao_Novo ("Adição") with its foreign manufacturer.

#include "platform/ui/DBCtrls.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "src/core/C_DetailGrid5.h"
#include "src/invoice_items/AbaItem.h"

class TImportacaoItem;

class TF_NotaEntradaDetalheItemAdicao_Novo : public TF_DetailGrid5 {
public:
    TF_NotaEntradaDetalheItemAdicao_Novo(TComponent* AOwner, TImportacaoItem& Aba);
    TImportacaoItem& A;
    TDBEdit *DBEdit1, *DBEdtCodFabricante, *DBEdit3;
    TButton* B_CodFabricante;
    TDBText* DBTextFabricante;

    void B_CodFabricanteClick();
    void DBEdtCodFabricanteExit();
    void FormShow(TObject* Sender) override;
};

extern TF_NotaEntradaDetalheItemAdicao_Novo* F_NotaEntradaDetalheItemAdicao_Novo;

class TImportacaoItem : public vs::itens::TAbaItem {
public:
    explicit TImportacaoItem(TF_Nota_Entrada_Detalhe_Item_Novo& Editor);

    TPageControl* PageControl2;
    TTabSheet *TabSheet3, *TabSheet11, *TS_Adicao;
    TDBRadioGroup* RGTipoDI;
    TPopupMenu* PopupMenu6;
    TDBEdit *DBEdit66, *DBEdtExportador;
    TButton *B_UF_Desembaracao, *B_exportador, *SpeedButton12, *SpeedButton13, *SpeedButton14;
    TQuery* Q_Adicao;
    TUpdateSQL* Upd_Adiciao;
    TDataSource* DS_Adicao;
    TDBGrid* cxGrid2;
    TF_NotaEntradaDetalheItemAdicao_Novo* F_Adicao;

    void Abre();
    void B_UF_DesembaracaoClick();
    void DBEdit66Exit();
    void B_exportadorClick();
    void DBEdtExportadorExit();
    void SpeedButton12Click();  // Adiciona
    void SpeedButton13Click();  // Modifica
    void SpeedButton14Click();  // Exclui
    void Q_AdicaoBeforePost(TDataSet* d);

    // The active supplier with this code: razão social and entity, empty when none.
    static std::vector<Variant> FornecedorAtivo(const Variant& Codigo);
};
