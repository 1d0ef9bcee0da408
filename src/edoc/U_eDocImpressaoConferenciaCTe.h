#pragma once
// The CT-e conference copy (DacteConferencia, the CT-e of key list 5) and the receipt of manual
// CT-e (ppRCT, list 25) of the manager screen: two layouts over the same data, one page group
// per CT-e with its parties, values, taxes, insurance and cargo, then its service components
// (five a line), documents (two a line), vehicles and drivers.

#include <string>
#include <vector>

#include "platform/data/DBTables.h"
#include "platform/print/Report.h"

class TConferenciaCTe : public TComponent {
public:
    explicit TConferenciaCTe(TComponent* AOwner);

    TQuery *Q_DacteConferencia, *Q_DocDacte, *Q_ServicoDacte, *Q_DacteTransportador;
    TBandReport *DacteConferencia, *ppRCT;

    // Reopens the CT-e query over list 5 (manual 0) or list 25 (manual 1); true when it has rows.
    bool Abrir(int manual);
    // Shown in TF_Preview (Visualizar) or printed on the default printer.
    void Imprimir(TBandReport& Relatorio, bool Visualizar);

    // One printed line after a CT-e's header: its kind (section title, components, documents,
    // vehicle, driver) and its texts.
    enum TTipoLinha { tlTitulo, tlComponentes, tlDocumentos, tlVeiculo, tlMotorista };
    struct TLinha {
        TTipoLinha tipo;
        std::vector<std::string> textos;
    };

private:
    void montar(TBandReport* r, const std::string& sufixo, const std::string& titulo1, const std::string& titulo2);
    bool proximo();
    void carregarLinhas();
    const TLinha* linhaAtual() const { return pos_ < linhas_.size() ? &linhas_[pos_] : nullptr; }

    std::vector<TLinha> linhas_;
    size_t pos_ = 0;
    bool inicio_ = true;
    std::string cteAtual_;
};
