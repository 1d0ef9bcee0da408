#pragma once
// The manager service's consultation lines read into document outcomes, the state letters the
// service's words map to, the contingency adjustment of an outcome and its one-line summary.

#include <functional>
#include <optional>
#include <string>

#include "platform/ui/Types.h"
#include "src/core/U_KODRU.h"

// Where a line is read: the tab decides what the fields after the twelfth mean and where the
// state's text comes from.
struct TContextoRetorno {
    std::string delimitador = "|";
    bool abaMDFe = false;
    bool abaNFSe = false;
    bool contextoCTe = false;
    // The state's text (kodru_nfe.descricao_situacao); not asked on the NFS-e tab.
    std::function<std::string(const std::string&)> descricaoSituacao;
};

// One consultation line into Retorno (filled as far as it got, also when it raises).
void lerRetornoManager(const std::string& Linha, TRetornoManager& Retorno, double id_documento,
                       const TContextoRetorno& Contexto);
// The state letter for the service's situation word and reason; other words come back as they are.
std::string situacaoRetornoManager(const std::string& Situacao, const std::string& Motivo, bool EPEC, bool abaMDFe);

// After a send (the batch line given) or a resolve (Consulta reads the document first): the
// contingency rules over the reading.
void tratarRetornoContingencia(double id_documento, TRetornoManager& Retorno, const std::string& FormaEmissao,
                               const std::string& Linha, const TContextoRetorno& Contexto,
                               const std::function<void(TRetornoManager&)>& Consulta = {});

struct TLinhaLog {
    std::string texto;
    TColor cor = clBlack;
};
// The outcome's summary for the progress log, e.g. "NFe: 12 : Autorizado o uso da NF-e".
TLinhaLog exibirResultadoDocumento(const TRetornoManager& Retorno, const std::string& Rotulo);
// The red line of a reply that reports the tax authority's service paralysed; nothing otherwise.
std::optional<TLinhaLog> verificarParalisacaoSefaz(const std::string& Retorno);
