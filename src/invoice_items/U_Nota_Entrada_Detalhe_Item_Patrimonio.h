#pragma once
// The item editor's tab "Patrimônio" for a fixed-asset category: the asset's identity, category,
// brand, model, depreciation and location; the generation of the item's assets on its first save
// and the update of its asset on later ones; the split of the units over cost objects
// (KODRU_FIS.LOCALIZACAO_BEM) with the hand-out of the assets at close, and the serial and plate
// of each unit (KODRU_MAT.ITEM_ENTRADA_BEM).

#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "src/invoice_items/AbaItem.h"

class TPatrimonioItem : public vs::itens::TAbaItem {
public:
    explicit TPatrimonioItem(TF_Nota_Entrada_Detalhe_Item_Novo& Editor);

    TDBEdit *DBEdit34, *DBEdit29, *DBEdit21, *DBEdit22, *DBEdit25, *DBEdit24, *DBEdit30, *DBEdit31, *DBEdit27, *DBEdit32,
        *DBEdit23, *DBEdit28, *DBEdit33, *DBEdit35;
    TButton *SpeedButton8, *SpeedButton3, *B_Marca, *SpeedButton4, *SpeedButton7, *SpeedButton5, *SpeedButton6, *SpeedButton9;
    TLabel* Label43;
    // "Observações" of the location and the asset's complement.
    TDBMemo *DBMemo3, *DBMemo2;
    TPanel *PnlPatrimonioGeral, *PnlPatrimonioDepreciacao, *PnlPatrimonioCiap, *PnlLocalizacaoObjetoGeral, *PnlLocGeral;
    TPageControl *pcPatrimonio, *PageControl3;
    TTabSheet *tsSeriePlaca, *TabSheet4, *TabSheet5, *TabSheet9, *TabSheet8, *tsCiap, *TabSheet6, *TabSheet7;
    TQuery *Q_Bem, *Q_Bens, *Q_Localizacao_Bem, *Q_SeriePlaca;
    TUpdateSQL *Upd_Localizacao_Bem, *UPD_SeriePlaca;
    TDataSource *DS_Localizacao_Bem, *DS_SeriePlaca;
    TDBGrid *cxGrid1, *dbgSeriePlaca;
    TButton *b_AdicionaHistorico, *b_ExcluiHistorico;
    TPopupMenu* PopupMenu4;
    TMenuItem *MenuItem1, *MenuItem2;  // the location grid's "Adiciona" and "Exclui"

    int controle_patrimonial = 0;
    std::string vOperacaoControlePatrimonial;
    std::string codBemOld, codBemNew;
    double valor_unitario_Old = 0, valor_unitario_new = 0, valorBaseCiapOld = 0, valorBaseCiapNew = 0;
    double qtde_objeto = 0;

    bool ModoAT() const;  // a fixed-asset item in mode A or T
    // Layout by mode, each time the editor is shown.
    void AplicaModo();
    void TabSheet1Enter();
    void DBEdit34Enter();
    void DBEdit34Exit();
    void DBEdit22Exit();
    void DBEdit31Exit();
    void DBEdit29Exit();
    void DBEdit23Exit();
    void DBEdit25Exit();
    void DBEdit24Exit();
    void DBEdit35Exit();
    void Base_Depreciacao_Bem();
    bool GerarBem();
    void atualizaDadosBemPatrimonio();
    double ProximoCodigo();

    // Locations and units.
    void AbreListas();
    void b_AdicionaHistoricoClick();
    void b_ExcluiHistoricoClick();
    // The cost-object look-up of the location grid's column (its button or F3).
    void PesquisaObjetoCustoLinha();
    double SomaLocalizacao();
    void RodapeLocalizacao();  // the footer's sum and its warning
    void EntregaBens();        // the assets receive their cost objects
    void AbreSeriePlaca();
};
