#pragma once
// Webhooks.API.Reclassificacao: posts a stock reclassification (composite products turned into
// their components or back) to the resource "Reclassificacao" of the API "VelmorraWebhooks":
// for an inbound invoice ("NF") or a shipping list ("FAT").

#include <string>

class TReclassificacao {
public:
    TReclassificacao() = default;
    virtual ~TReclassificacao() = default;

    // "OK" on success or when there was nothing to send; otherwise the reason. Callers refuse
    // their save with "Erro ao comunicar com o WebHooks " + the result when it is not "OK".
    std::string Post_Reclassificacao(const std::string& AId_Reclassificacao, const std::string& AOperacao,
                                     std::string& Resultado, const std::string& AJsonRetorno,
                                     const std::string& ATipoReclassificacao);

protected:
    // The header (codigo_empresa, data, documento) and item statements of a kind, with the
    // parameters :id_reclassificacao and :tipo; "" for a kind that has none.
    virtual std::string SqlReclassificacao(const std::string& tipo) const;
    virtual std::string SqlItemReclassificacao(const std::string& tipo) const;
};
