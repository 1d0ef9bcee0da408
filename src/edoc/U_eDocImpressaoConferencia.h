#pragma once
// The NF-e conference copy ("Documento para Conferência" or "Documento Cancelado") of the
// e-document manager screens: the notes of key list 5 with their installments and items, one
// page group per note. Both manager screens own one and show it in the common preview or print
// it on the default printer.

#include <string>

#include "platform/data/DBTables.h"
#include "platform/print/Report.h"

// Walks the notes and, within each, its items (a note without items still gives one step);
// false past the last note.
bool ProximaNotaComItens(TQuery* notas, TQuery* itens, bool primeiro, bool& itemPendente);

class TConferenciaNFe : public TComponent {
public:
    explicit TConferenciaNFe(TComponent* AOwner);

    TQuery *Q_DanfeConferencia, *Q_DanfeConferenciaItem, *Q_DanfeConferenciaFatura;
    TBandReport* Relatorio;
    // the three title labels the caller sets ("Documento", "para", "Conferência")
    TReportLabel *ppLabelTitulo1, *ppLabelTitulo2, *ppLabelTitulo3;

    // Reopens the header query over list 5; true when it has rows.
    bool Abrir();
    void Titulos(const std::string& a, const std::string& b, const std::string& c);
    // Shown in TF_Preview (Visualizar) or printed on the default printer.
    void Imprimir(bool Visualizar);

private:
    bool proximo(bool primeiro);
    bool itemPendente_ = false;
    bool inicio_ = true;
    TReportLabel* ppLabelFatura_ = nullptr;
};
