// Pix of boleto titles: payload locations and charges (cob, cobv) at the Itaú PSP, the
// offline BR Code of a stored location, and the payment of an immediate charge.
#pragma once

#include <memory>
#include <string>

#include "src/banking/BoletoCobranca.h"
#include "src/banking/PixCDPSPItau.h"

namespace vs::banking {

// Where the Itaú PSP is reached and the CA its certificate is checked against (settings).
struct TConfiguracaoPSPItau {
    TPixItauHosts Hosts;
    std::string ArquivoCA;
    THttpProxy Proxy;  // empty host: no proxy
};
TConfiguracaoPSPItau& ConfiguracaoPSPItau();

struct TConfiguracaoPix {
    std::string ChavePIX, RecebedorNome, RecebedorCEP, RecebedorCidade, RecebedorUF;
    int Ambiente = 0, TimeOut = 0;
    double CodigoBanco = 0;
    std::string ClientID, ClientSecret, ArqChavePrivada, ArqCertificado;
};
struct TCobranca {
    std::string CompradorDocumento, CompradorNome;
    TDateTime Vencimento = 0;
    int DiasPagarAposVenc = 0;
    double ValorOriginal = 0;
    int MultaModaliade = 0;
    double MultaValorPerc = 0;
    int JurosModaliade = 0;
    double JurosValorPerc = 0;
    int DescontoModaliade = 0;
    double DescontoValorPerc = 0;
    int TempoExpiracao = 0;
    bool AlterarValor = false;
    std::string QR_TXID, QR_IDLOCATION, QR_LOCATION;
};
struct TDadosQrCode {
    std::string idLocation, Location, QrCode, IdTX;
};
struct TDadosPagamento {
    std::string endToEndId;
    double Valor = 0;
    TDateTime DataHora = 0;
    std::string Status;
    std::string Retorno;
};

bool ConfigurarPSPLocation(const TConfiguracaoPix& C, TPixCDLoc& Pix, TPixCDPSPItau& PSP);
TDadosQrCode EmitirLocationPix(const TConfiguracaoPix& C, const TCobranca& Cob);
TDadosQrCode QrCodeDeLocationGravada(const TConfiguracaoPix& C, const TCobranca& Cob);
TDadosQrCode ConsultarLocationPix(const TConfiguracaoPix& C, const TCobranca& Cob);
TDadosQrCode EmitirCobrancaImediata(const TConfiguracaoPix& C, const TCobranca& Cob);
TDadosQrCode QrCodeDeCobrancaAtiva(const TConfiguracaoPix& C, const TCobranca& Cob);
TDadosQrCode EmitirCobrancaVencimento(const TConfiguracaoPix& C, const TCobranca& Cob);
bool RemoverCobrancaVencimento(const TConfiguracaoPix& C, const TCobranca& Cob);
bool ConsultarPagamentoPix(const TConfiguracaoPix& C, const TCobranca& Cob, TDadosPagamento& Pagamento, TPixCobranca& Completa);

// The request records of the charges, as the Pix API reads them (amounts with two decimals).
std::string CorpoCobrancaImediata(const std::string& Chave, const TCobranca& Cob);
std::string CorpoCobrancaVencimento(const std::string& Chave, const TCobranca& Cob);
// A new txid: 32 hexadecimal characters.
std::string NovoTxId();

}  // namespace vs::banking

using TPagamentoPix = vs::banking::TDadosPagamento;

class TConsultaImediata {
public:
    TQrCodePIX QrCodePIX;
    TPixCobranca CobCompleta;
    TPagamentoPix DadosPagamento;
    std::string ConsultaJson, RetornoJson;
};

// The title's Pix operations (the title's own QRCodePix comes back).
TQrCodePIX& GerarLocationPix(TBoletoTitulo& T);
TQrCodePIX& ConsultarLocationTitulo(TBoletoTitulo& T);
TQrCodePIX& GerarCobrancaImediataPix(TBoletoTitulo& T);
TQrCodePIX& GerarCobrancaPix(TBoletoTitulo& T);
std::unique_ptr<TConsultaImediata> ConsultarCobrancaImediataTXId(TBoletoTitulo& T);
