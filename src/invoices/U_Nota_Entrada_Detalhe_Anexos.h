#pragma once
// The invoice editor's attachments: the list of the invoice's own files and those of its
// payable titles (Q_NotaEntradaAnexos), the record dialog of one attachment, the content
// stored as a BLOB when the row is posted, and the opening of a listed file through the shell
// from a private copy.

#include <string>

#include "platform/data/DBTables.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Menus.h"
#include "src/core/C_DetailGrid5.h"

class TF_Nota_Entrada_Detalhe_Novo;

class TF_Nota_Entrada_Detalhe_Anexos_Novo : public TF_DetailGrid5 {
public:
    TF_Nota_Entrada_Detalhe_Anexos_Novo(TComponent* AOwner, TDataSource* DS);
    ~TF_Nota_Entrada_Detalhe_Anexos_Novo() override;
    TDBEdit* edtArquivo;
    TSpeedButton* B_Anexo;
    TDBMemo* edtDescricao;
    // The full path of the file picked in this use ("" when none).
    std::string arquivoAnexado;
    void FormShow(TObject* Sender) override;
    void B_NovoClick(TObject* Sender) override;
    void B_AnexoClick(TObject* Sender);
};
extern TF_Nota_Entrada_Detalhe_Anexos_Novo* F_Nota_Entrada_Detalhe_Anexos_Novo;

// The attachment size limit in bytes: the setting ANEXO_TAMANHO_MAXIMO_MB, 20 MB when unset.
double LimiteAnexoBytes();
// Refuses (message and silent abort) a file above the limit or that cannot be read.
void VerificaTamanhoAnexo(const std::string& Arquivo);

class TAnexosNotaEntrada : public TComponent {
public:
    explicit TAnexosNotaEntrada(TF_Nota_Entrada_Detalhe_Novo& Editor);
    TF_Nota_Entrada_Detalhe_Novo& E;
    TUpdateSQL* UPD_NotaEntradaAnexos;
    TDBGrid* grd_Anexos;
    TSpeedButton* B_AdicionaAnexos;
    TSpeedButton* B_ModificaAnexos;
    TSpeedButton* B_ExcluiAnexos;
    TPopupMenu* PopupMenuAnexos;
    TMenuItem* MenuItem18;
    TMenuItem* MenuItem19;
    TMenuItem* MenuItem20;
    // The attachment dialog, built the first time an action opens it (owned by the editor).
    TF_Nota_Entrada_Detalhe_Anexos_Novo* Dialogo();

    void B_AdicionaAnexosClick(TObject* Sender);
    void B_ModificaAnexosClick(TObject* Sender);
    void B_ExcluiAnexosClick(TObject* Sender);
    void view_AnexosDblClick(TObject* Sender);
    void Q_NotaEntradaAnexosAfterInsert(TDataSet* DataSet);
    void Q_NotaEntradaAnexosBeforePost(TDataSet* DataSet);
    void Q_NotaEntradaAnexosAfterPost(TDataSet* DataSet);
    void Q_NotaEntradaAnexosAfterScroll(TDataSet* DataSet);
    // Opens the current row's file: a private copy handed to the shell's "open".
    void cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(TObject* Sender);

private:
    void GravaNota();
    TF_Nota_Entrada_Detalhe_Anexos_Novo* dialogo_ = nullptr;
};
