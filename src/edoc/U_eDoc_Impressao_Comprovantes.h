#pragma once
// TF_eDoc_Impressao_Comprovantes: asks which delivery papers of the selected invoices the
// e-document manager prints (the delivery receipt, the list of stubs) and whether as a preview;
// it prints nothing itself.

#include <functional>

#include "platform/data/DBTables.h"
#include "platform/ui/StdCtrls.h"
#include "src/core/C_Print_Form5.h"

class TF_eDoc_Impressao_Comprovantes : public TF_Print_Form5 {
public:
    explicit TF_eDoc_Impressao_Comprovantes(TComponent* AOwner);

    TCheckBox* cbxComprovanteEntrega;
    TCheckBox* cbxRelacaoCanhotos;
    bool vVisualiza = false;

    void FormShow(TObject* Sender);
    void B_VisualizaClick(TObject* Sender) override;
    void B_ImprimeClick(TObject* Sender) override;
    void B_SairClick(TObject* Sender) override;

private:
    void Escolhe(bool visualiza);
};

extern TF_eDoc_Impressao_Comprovantes* F_eDoc_Impressao_Comprovantes;

// What the opening manager prints of the choice; an empty one is told as not available.
struct TImpressaoComprovantes {
    std::function<void(int linhas, bool Visualiza)> imprimeComprovante;
    std::function<void(bool Visualiza)> imprimirRelacaoCanhotos;
};

// gera_doc_sem_validade_fiscal of the order category of the NF-e's outbound note; 0 without one.
int geraDocumentoSemValidadeFiscal(const Variant& id_nota_fiscal);

// The managers' "Comprovantes" over their selected NF-e: a selection without rows, or with a
// note neither authorised nor cancelled, issued normally and of a category that does make
// fiscal documents, is refused with its warning; otherwise key list 13 is emptied, the dialog
// (owned by Dono) is shown and, on OK, the receipts (13 lines a page) and the stub list are
// printed as ticked, as a preview when chosen. Failures end the click without a word.
void ImprimeComprovantesSelecao(TComponent* Dono, TDataSet* Selecionadas, const TImpressaoComprovantes& Gerenciador);
