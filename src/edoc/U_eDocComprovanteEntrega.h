#pragma once
// The delivery papers of the selected NF-e: the delivery receipt ("Comprovante de Entrega",
// each page of a note printed twice, "1a. Via" above "2a. Via", 13 lines a page, the totals and
// the "RECIBO" strip on the note's last page) and the list of delivery stubs ("Relação de
// Canhotos", one page per load). Both managers print them from the "Comprovantes" dialog.

#include <map>
#include <string>
#include <vector>

#include "platform/data/DBTables.h"
#include "platform/print/Report.h"
#include "src/edoc/U_eDoc_Impressao_Comprovantes.h"

class TComprovanteEntrega : public TComponent {
public:
    explicit TComprovanteEntrega(TComponent* AOwner);

    TQuery *Q_ComprovanteQuebra, *Q_Comprovante, *Q_ComprovanteTitulos, *Q_ComprovanteTotal, *Q_ParametrosVendas,
        *Q_ComprovanteRastreabilidade;
    TQuery* Q_Canhotos;
    TBandReport *ppComprovante, *ppCanhotos;
    TReportImage *ppImageLogo, *ppImageLogoRastreabilidade;

    // The receipt of the notes of list 1 (those with an outbound note), `linhas` lines a page,
    // followed per client by the slaughter traceability of their orders; false when there is
    // nothing to print. The pages are laid out at once.
    bool AbrirComprovante(int linhas);
    // The stub list of the notes of list 13; false when there is none.
    bool AbrirCanhotos();

    // One printed band of the receipt: which (copy header, line, copy footer) and its texts.
    enum TTipoPasso { tpCabecalho, tpLinha, tpRodape, tpRastreioCabecalho, tpRastreioLinha };
    struct TPasso {
        TTipoPasso tipo;
        std::string grupo;  // note and page: a new page when it changes
        std::map<std::string, std::string> textos;
        int linhas = 0;  // lines of the copy (footer)
        bool ultima = false;
    };

private:
    void montarComprovante();
    void montarCanhotos();
    std::vector<TPasso> passos_;
    size_t pos_ = 0;
    int linhas_ = 13;
};

// The hooks of the "Comprovantes" dialog for a manager screen (Dono, which keeps the reports)
// over its selection of NF-e (Selecionadas, its column ID_NOTA_FISCAL).
TImpressaoComprovantes ComprovantesEntrega(TComponent* Dono, TDataSet* Selecionadas);
