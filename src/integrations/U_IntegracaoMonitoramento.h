// Trip monitoring at the Ravex service over SOAP, as the e-document managers use it: the trip
// send and cancellation, the XML copies of requests and replies kept with the load list, and the
// coloured progress line of the managers' log.
#pragma once

#include <string>

#include "platform/ui/Types.h"

class TCustomRichEdit;
namespace vs::soap {
class TRemotable;
}

// The two operations; their names are the element names of the XML copies.
enum class TServico { ImportarViagem, CancelarViagem };

// The company's Ravex settings of KODRU_VEN.PARAMETROS, read at every call; ativo when the
// integration is switched on (1) with layout "R".
struct TParametrosRavex {
    bool ativo = false;
    std::string url, usuario, senha, codigoCancelamento;
};
TParametrosRavex LeParametrosRavex(double empresa);
// "" when the settings allow a call, else the message for the missing one.
std::string ConfereParametrosRavex(const TParametrosRavex& p);

// Sends load list SequencialRomaneio as a trip. Protocolo is the trip id the service gives
// (zero or below: refused; -1: not called or no answer); Mensagem "<Id> - <reply text>", a
// settings message or "Falha no envio do XML. Erro: ...". With Atualiza the load list keeps
// both copies and becomes "A" with date, user and protocol, or "P" with those cleared.
// The process-wide decimal separator is "," afterwards.
void EnviaViagemRavex(std::string& XMLEnvio, std::string& XMLRetorno, int& Protocolo, double CodigoEmpresa,
                      double SequencialRomaneio, bool Atualiza, std::string& Mensagem);
// Fills an empty "Viagem" from the load list, its deliveries, invoices and items.
void MontaViagemRavex(vs::soap::TRemotable& Viagem, double SequencialRomaneio);
void AtualizaEnvioMonitoramento(const std::string& XMLEnvio, const std::string& XMLRetorno, int Protocolo,
                                double SequencialRomaneio);

// Cancels trip IdViagem of load list Identificador (its key as text) at the company's Ravex
// service. Id is the reply's Id (-1 when the service was not called or did not answer);
// Mensagem is "<Id> - <reply text>", a settings message or "Falha no envio do XML. Erro: ...".
// With Atualiza and an Id above zero the load list is marked cancelled ("C", server date and
// user); a refusal leaves it as it was. Errors of the settings query pass to the caller.
void CancelaViagemRavex(int IdViagem, const std::string& Identificador, const std::string& Cnpj,
                        double CodigoEmpresa, std::string& XMLRetorno, int& Id, bool Atualiza,
                        std::string& Mensagem);

// The copy of a request (Viagem) or reply (Retorno2) as stored with the load list: an envelope
// naming the namespaces without their scheme, the password never written.
std::string GeraXMLRavex(const vs::soap::TRemotable& objeto, const std::string& login, TServico servico,
                         bool resposta, const std::string& ns);

// One line of the log in that colour (bold unless black), then the user interface catches up.
void ExibeLogMonitoramento(TCustomRichEdit* Log, const std::string& Texto, TColor Cor);
