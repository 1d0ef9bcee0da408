#pragma once
// TF_eDocImpressaoDocumentos: the papers of the CT-e in key list 16 — the service contract with
// a subcontracted carrier ("CO") and the carrier's declarations ("DE"), document models filled
// once per CT-e (the model's SQL reads the CT-e from key list 17), and the freight letter
// ("CA") and trip fuelling report ("AB"), which the opening manager prints itself.
//
// The managers reach it through ImprimeDocumentosCTe from their "Documentos" button when they
// work on CT-e.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/DBTables.h"
#include "platform/ui/StdCtrls.h"
#include "src/core/C_Print_Form5.h"

// What the opening manager prints itself; Imprimir false previews. An empty one prints nothing.
struct TImpressaoDocumentosCTe {
    std::function<void(bool Imprimir)> imprimeCartaFrete;
    std::function<void(bool Imprimir)> previewAbastecimentoViagem;
};

class TF_eDocImpressaoDocumentos : public TF_Print_Form5 {
public:
    TF_eDocImpressaoDocumentos(TComponent* AOwner, TImpressaoDocumentosCTe Gerenciador);

    TCheckBox *chkContrato, *chkDeclaracao, *chkCartaFrete, *chkAbastecimento;
    TQuery* ppQ_Reports;

    void FormShow(TObject* Sender);
    void B_VisualizaClick(TObject* Sender) override;
    void B_ImprimeClick(TObject* Sender) override { B_VisualizaClick(Sender); }

    // The documents of the current run (contracts and declarations), one per CT-e.
    std::vector<std::string> DocOpenOffice;
    std::string DiretorioTemp;
    std::string Software;  // "OPENOFFICE" or "NENHUM"
    int cont = 0;

private:
    TImpressaoDocumentosCTe gerenciador_;
    std::vector<std::pair<std::string, std::string>> detalhes_;  // detail query, its master
    TCheckBox* CaixaDoTipo(const std::string& Tipo);
    void CriaFontesDados(double Modelo);
    void DestroiFontesDados(double Modelo);
    void AtualizaDetalhes(TDataSet* Mestre);
    void PreencheDocumento(const std::string& ArquivoModelo, double Modelo);
    void DocumentoOffice(bool Imprime);
};

extern TF_eDocImpressaoDocumentos* F_eDocImpressaoDocumentos;

// The managers' "Documentos" step for CT-e: key list 16 gets the ID_CTE of every row of
// Selecionados (none when it is null), the dialog is shown modally (owned by Dono) and released.
void ImprimeDocumentosCTe(TComponent* Dono, TDataSet* Selecionados, const TImpressaoDocumentosCTe& Gerenciador);
// The same with the CT-e that SelecionaCTe returns; an error selecting them (other than a silent
// abort) leaves key list 16 empty.
void ImprimeDocumentosCTeSelecionados(TComponent* Dono, const std::function<TDataSet*()>& SelecionaCTe,
                                      const TImpressaoDocumentosCTe& Gerenciador);
