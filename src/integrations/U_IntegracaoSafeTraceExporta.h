// The traceability export of a load list's orders: each order's document (the boxes shipped,
// with their deboning and slaughter data) rebuilt, stored with the load list and sent through
// the provider's library, the outcome kept on the load list's traceability row, and a failure
// notification queued when anything goes wrong.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Types.h"

class TCustomRichEdit;
class TQuery;
struct TComponentFree;

namespace vs::integrations::safetrace {

struct loteDesossa {
    std::string inter;
};

struct caixa {
    int codigoArquivo = 2;
    std::string numeroPedido;
    int64_t codigoProduto = 0;
    std::string nomeProduto, pesoLiquidoProduto, idCaixa, dataDesossa;
    std::unique_ptr<loteDesossa> lote;
    std::string sifFrigorifico, numeroNota, palete;
    int64_t cnpjDestino = 0;
};

struct entrada {
    int codigoArquivo = 1;
    std::string numeroPedido, dataAbate, loteAbate, sequencialAbateLote, sexo, idBanda;
    int qtdeDentes = 0;
    std::string acabamento, pesoCarcacaQuente, dataDesossa, loteDesossa, nomeQuarto, sifFrigorifico,
        razaosocialFrigorifico;
    int64_t cnpjFrigorifico = 0;
    std::string ufFrigorifico, municipioFrigorifico, nomePropriedade, razaoSocialPropriedade;
    int64_t cnpjPropriedade = 0;
    std::string ufPropriedade, nirfPropriedade, municipioPropriedade, latitudePropriedade, longitudePropriedade, CAR,
        codPropriedade, nfPropriedade, GTA, sifDesossa;
};

struct pedido {
    std::string tipoProteina, numeroPedido, emailRetorno, sifFrigorifico, siglaWebService = "SAFETRACE";
    std::vector<entrada> entradas;
    std::vector<caixa> caixas;
};

struct romaneio {
    std::vector<pedido> pedidos;
};

// The load list's qualifying orders (SequencialPedido 0: all), not yet opened.
std::unique_ptr<::TQuery, ::TComponentFree> PedidosSafeTrace(double SequencialPedido, double SequencialRomaneio);
// Fills the load list's orders (SequencialPedido 0: every qualifying order) with their boxes.
void MontaRomaneioSafeTrace(romaneio& r, double SequencialPedido, double SequencialRomaneio);
// The stored and sent text: the XML declaration, then a "pedidos" (load list) or "pedido" element.
std::string GeraXMLSafeTrace(const romaneio& r);
std::string GeraXMLSafeTrace(const pedido& p);
// "9G990D000" with "." for decimals and "," for thousands, trimmed; "#" when it does not fit.
std::string PesoSafeTrace(double v);

}  // namespace vs::integrations::safetrace

// The export of load list SequencialRomaneio (the managers pass XMLPedido empty and Grava
// true). Does nothing when the company's export is off; raises the settings messages, and
// "Falha no envio do XML. Erro: ..." after marking the load list "P" and queueing a notification.
void EnviaRomaneioSafeTrace(std::string& XMLPedido, bool Grava, double CodigoEmpresa, double SequencialRomaneio);
void NotificaFalhaSafeTrace(const std::string& destinatario, const std::string& resposta, double CodigoEmpresa,
                            double idAutoTexto, double SequencialRomaneio);
void ExibeLogSafeTrace(TCustomRichEdit* Log, const std::string& Texto, TColor Cor);
