#pragma once
// TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo (global F_Nota_Entrada_DE_PARA_Produtos_V2_Novo): the
// second-generation import form, for an NF-e of layout 3.10 and for the CT-e layouts that the
// callers send to neither of the other generations (read through the CT-e 2.00 binding).
//
// It behaves as the third generation in everything but what is overridden here, so the load,
// the mapping, the grid rules, the titles, the costs and the save are that form's: the
// differences are the NF-e 3.10 binding, the end of a committed save (the new invoice opened in
// the editor, never closed by the import), the failure text "Importação não realizada!" and a
// CT-e's one title for its fat.

#include <memory>
#include <string>

#include "src/xml_bindings/procNFe_v310/procNFe_v310.h"
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"

class TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo : public TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo {
public:
    explicit TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo(TComponent* AOwner);
    ~TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo() override;

    // "NFE" binds an NF-e 3.10, anything else a CT-e through the 2.00 binding.
    void ExecutaWS(const std::string& sEspecie) override;

    std::shared_ptr<procNFe_v310::IXMLTNfeProc> DocXML310;

    // "&DANFE": the manager service names where the document's PDF is; it is fetched as data
    // over HTTPS, kept only when it is a PDF, saved under the key and opened. Shared by
    // generation 1.
    void btnPreviewClick(TObject* Sender);

protected:
    void LeImpostosItemNFe(int Indice, TTextosImpostoItem& T) override;
    void ConcluiImportacao(double Chave, TObject* Sender) override;
    [[noreturn]] void FalhaImportacao(const Exception& E) override;
    // A CT-e's charge group gives one title, for fat only (also generation 1's rule).
    bool TitulosDasDuplicatasCTe() const override { return false; }
    // The CFOP look-up follows the family of the supplier's CFOP (5, 6, 7 → 1, 2, 3) for either
    // kind of document, and knows no interstate-transport exception.
    std::string PesquisaCfopRegra() override;
    bool PesquisaCfopExcecaoUf() override { return false; }
    // The hand-off after the commit: the XML stored, the list on the new invoice, the message and
    // the editor (neither in the unattended batch), then the form closes. Shared by generation 1.
    void EntregaNotaImportada(double Chave, const std::string& Mensagem);
};

extern TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo* F_Nota_Entrada_DE_PARA_Produtos_V2_Novo;

// Where the DANFE's PDF is fetched from: the CA bundle its servers are checked against (empty:
// the system's). Set by the host from its settings, and by tests.
struct TConfiguracaoDANFE {
    std::string ArquivoCA;
};
TConfiguracaoDANFE& ConfiguracaoDANFE();

// The import form of a document's layout: generation 1 for NF-e 2.00 and CT-e 1.04, generation 3
// for NF-e 4.00 and CT-e 3.00/4.00, generation 2 for NF-e 3.10 and any other CT-e version; an NF-e
// of another version gives nullptr. Defined with the generation-1 form.
TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo* CriaFormularioImportacao(TComponent* Owner, const std::string& Especie,
                                                                  const std::string& Versao);
