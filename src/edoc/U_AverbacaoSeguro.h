// Endorsement of an authorized or cancelled CT-e at the carrier's insurer (AverbaCTe), called
// by the e-document managers; the answer comes back as a record.
#pragma once

#include <memory>
#include <string>

#include "platform/net/SoapClient.h"

struct TEnvioAverbacao {
    bool utilizaWebService = false;
    std::string usuario, senha, codAtm, xmlCte, xmlCteCancel;
    int retorno = -1;  // 1 with web service, 0 without, -1 no insurance row
};

enum TTipoRetorno { trAverbado, trErroAverbacao, trTeste, trNaoUtilizaWebService, trNaoPossuiSeguradora };

struct TXMLAverbacao {
    std::string XML, NumDoc, SerieDoc, FilialDoc, CNPJEmissor, DataAverbacao, HoraAverbacao, ProtocoloAverbacao,
        CodigoErro, ValorEnviado, ValorEsperado, Limite, DescCompletaErro;
    TTipoRetorno tipoRetorno = trErroAverbacao;
};

// The endorsement data of a normal CT-e whose insurance is the carrier's (responsible 4) and
// not yet endorsed as cancelled; on the main connection.
TEnvioAverbacao LeDadosAverbacao(double id_cte);
// The fields of the service's answer. An answer that is not well-formed XML raises.
TXMLAverbacao LeRetornoAverbacao(const std::string& retorno);
// Operacao 0 endorses the authorization, 1 the cancellation. The port is made on the configured
// server unless one is given (tests).
TXMLAverbacao AverbaCTe(unsigned char Operacao, double id_cte, std::unique_ptr<vs::soap::THTTPRIO> rio = nullptr);
