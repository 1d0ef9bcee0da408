#pragma once
// TF_eDocContingenciaEPEC: the company's NF-e issued in EPEC contingency and not yet authorized;
// the ticked ones are handed to the opening manager's resolve, which sends them again or
// consults them ("Resolver" first rebuilds each ticked note's NF-e data, each in its own
// committed block). Only ticked notes reach the manager: the list it walks is filtered to them.

#include "platform/data/DBTables.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"
#include "src/core/C_DetailGrid5.h"

// What both e-document managers offer the dialogs they open.
class IGerenciadorDialogosEdoc {
public:
    virtual ~IGerenciadorDialogosEdoc() = default;
    virtual TQuery* Q_NFeSelecionada() = 0;
    // Walks the dataset from its current row to its end, consulting or resending each note.
    virtual void resolverNFeFacade(TDataSet* Notas) = 0;
    virtual TRichEdit* RichProgresso() = 0;
};

class TF_eDocContingenciaEPEC : public TF_DetailGrid5 {
public:
    TF_eDocContingenciaEPEC(TComponent* AOwner, IGerenciadorDialogosEdoc* Gerenciador);

    TQuery* Q_Nota;
    TUpdateSQL* UpdateSQL_Nota;  // no statements: ticks never reach the database
    TDataSource* DS_Nota;
    TDBGrid* DBGrid1;
    TLabel* lblEnviados;
    TLabel* lblAutorizados;
    TLabel* lblErros;
    TGroupBox* GroupBoxProgresso;
    TRichEdit* RichProgresso;
    TSpeedButton* SpeedButton1;
    TSpeedButton* SpeedButton2;
    TSpeedButton* b_Resolver;
    TSpeedButton* b_localiza;
    TSpeedButton* b_SelecionarTodos;
    TSpeedButton* b_DesmarcarTodos;
    TSpeedButton* b_InverterSelecao;
    TSpeedButton* btnExportaRomaneioExcel;

    bool vEnviandoSefaz = false;
    int qtdEnvio = 0;

    void FormShow(TObject* Sender) override;
    void B_GravaClick(TObject* Sender) override;
    void b_ResolverClick(TObject* Sender);
    void b_localizaClick(TObject* Sender);
    void SpeedButton2Click(TObject* Sender);
    void b_SelecionarTodosClick(TObject* Sender);
    void b_DesmarcarTodosClick(TObject* Sender);
    void b_InverterSelecaoClick(TObject* Sender);
    void btnExportaRomaneioExcelClick(TObject* Sender);

    // Rebuilds one note's NF-e data from its source document, committed.
    void RegeraNFe(double id_nota_fiscal);

private:
    IGerenciadorDialogosEdoc* gerenciador_;
    void AbreNotas();
    void AtualizaContadores();
    void Envia(bool regerar);
    void Marca(int modo);
    void Log(const std::string& texto, TColor cor);
};

extern TF_eDocContingenciaEPEC* F_eDocContingenciaEPEC;
