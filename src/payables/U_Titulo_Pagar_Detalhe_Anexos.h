#pragma once
// TF_Titulo_Pagar_Detalhe_Anexos: the editor of one attachment of a payable title (bound to the
// title editor's DS_TituloPagarAnexos). The picked file's path waits in arquivoAnexado until
// the title editor stores the content after the row is posted.
#include "platform/ui/DBCtrls.h"
#include "src/core/C_DetailGrid5.h"

class TF_Titulo_Pagar_Detalhe_Anexos : public TF_DetailGrid5 {
public:
    explicit TF_Titulo_Pagar_Detalhe_Anexos(TComponent* AOwner);
    ~TF_Titulo_Pagar_Detalhe_Anexos() override;
    TDBEdit* edtArquivo;
    TDBEdit* edtDescricao;
    TButton* B_Anexo;
    TLabel *Label1, *Label2;  // file, description
    std::string arquivoAnexado;
    void FormShow(TObject* Sender) override;
    void B_NovoClick(TObject* Sender) override;
    void B_AnexoClick(TObject* Sender);
};
extern TF_Titulo_Pagar_Detalhe_Anexos* F_Titulo_Pagar_Detalhe_Anexos;
