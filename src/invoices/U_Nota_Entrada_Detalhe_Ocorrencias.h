#pragma once
// The occurrence bulletins (customer returns) linked to a return invoice: the list Q_BO, the
// link that fills the customer, the emission date and the totals from the bulletin, the unlink
// that takes them off again, and the locks of the products value and the dates while a bulletin
// is linked. A link or unlink is written at once and undone when the editor is left without
// saving the invoice, so the bulletins always agree with the stored totals.

#include <vector>

#include "platform/data/DBTables.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Menus.h"

class TF_Nota_Entrada_Detalhe_Novo;

class TOcorrenciasNotaEntrada : public TComponent {
public:
    explicit TOcorrenciasNotaEntrada(TF_Nota_Entrada_Detalhe_Novo& Editor);
    TF_Nota_Entrada_Detalhe_Novo& E;
    TDBGrid* view_BoletimOcorrencia;
    TDataSource* DS_BO;
    TPopupMenu* PopupMenu10;  // its entries' enabling follows the tax lines' buttons

    void PreencherDados(bool Adiciona, double BO);
    void SpeedButton8Click(TObject* Sender);
    void SpeedButton9Click(TObject* Sender);
    void DBEdit7Enter(TObject* Sender);
    void DBDateEdit1Enter(TObject* Sender);
    void dbDataEmissaoEnter(TObject* Sender);
    bool NovaDevolucaoFinanceiraAtiva();
    // Refuses a bulletin already linked to another invoice that is neither cancelled nor denied.
    void PesquisaBO(double BO);

    void AoMostrar();
    void AoGravar();
    void AoFechar();

private:
    struct TMudanca {
        double bo;
        bool ligou;  // true: linked here, undone by unlinking
    };
    void Liga(double BO);
    void Desliga(double BO);
    void AposMudanca();
    std::vector<TMudanca> mudancas_;
};
