#include "src/banking/BoletoPix.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <random>

#include "platform/os/IniFiles.h"
#include "platform/rtl/SysUtils.h"
#include "src/core/U_DataModule_Library.h"

using json = nlohmann::ordered_json;

namespace vs::banking {

TConfiguracaoPSPItau& ConfiguracaoPSPItau() {
    static TConfiguracaoPSPItau c;
    return c;
}

std::string NovoTxId() {
    std::random_device rd;
    std::mt19937_64 g(rd());
    const char* hex = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < 32; ++i) s += hex[g() % 16];
    return s;
}

namespace {

// Amounts go as currency with four decimals, shown with two as the API reads them.
std::string Valor2(double v) {
    if (!std::isfinite(v) || v < 0) throw EPixException("Valor inválido para o Pix: " + FormatFloat("0.00", v));
    int64_t c = Centavos(v);
    char b[32];
    std::snprintf(b, sizeof b, "%lld.%02lld", static_cast<long long>(c / 100), static_cast<long long>(c % 100));
    return b;
}

void Devedor(json& j, const TCobranca& Cob) {
    std::string nome = Trim(Cob.CompradorNome);
    if (nome.empty()) return;
    std::string doc;
    for (char c : Cob.CompradorDocumento)
        if (c >= '0' && c <= '9') doc += c;
    if (doc.empty()) throw EPixException("Caso o Nome do Devedor seja Informado, é necessário informar CPF ou CNPJ");
    json d;
    d[doc.size() < 12 ? "cpf" : "cnpj"] = doc;
    d["nome"] = nome;
    j["devedor"] = d;
}

// velmorra.ini's [pix] (or the run's own service settings) names the bank's hosts and the CA file
// where they are not the published ones (a homologation proxy, the company's own gateway).
TConfiguracaoPSPItau ConfiguracaoPSPItauEfetiva() {
    TConfiguracaoPSPItau c = ConfiguracaoPSPItau();
    LeConfiguracaoServicos("pix", {{"token", &c.Hosts.Token},
                                   {"sandbox", &c.Hosts.Sandbox},
                                   {"producao", &c.Hosts.Producao},
                                   {"ca", &c.ArquivoCA}});
    return c;
}

struct Ambiente {
    TPixCDLoc pix;
    TPixCDPSPItau psp;
    Ambiente() {
        const TConfiguracaoPSPItau c = ConfiguracaoPSPItauEfetiva();
        psp.Hosts = c.Hosts;
        psp.ArquivoCA = c.ArquivoCA;
    }
    ~Ambiente() { pix.SetPSP(nullptr); }
};

}  // namespace

bool ConfigurarPSPLocation(const TConfiguracaoPix& C, TPixCDLoc& Pix, TPixCDPSPItau& PSP) {
    Pix.Recebedor().SetNome(C.RecebedorNome);
    Pix.Recebedor().SetCEP(C.RecebedorCEP);
    Pix.Recebedor().SetCidade(C.RecebedorCidade);
    Pix.Recebedor().SetUF(C.RecebedorUF);
    bool ok = false;
    if (C.CodigoBanco == 341) {
        Pix.SetPSP(&PSP);
        PSP.SetChavePIX(C.ChavePIX);
        PSP.SetClientID(C.ClientID);
        PSP.SetClientSecret(C.ClientSecret);
        PSP.SetArquivoChavePrivada(C.ArqChavePrivada);
        PSP.SetArquivoCertificado(C.ArqCertificado);
        ok = true;
    }
    Pix.Ambiente = static_cast<TPixCDAmbienteLoc>(C.Ambiente);
    Pix.TimeOut = C.TimeOut;
    Pix.SetProxy(ConfiguracaoPSPItau().Proxy);
    return ok;
}

TDadosQrCode EmitirLocationPix(const TConfiguracaoPix& C, const TCobranca&) {
    Ambiente a;
    TDadosQrCode r;
    if (!ConfigurarPSPLocation(C, a.pix, a.psp)) return r;
    a.psp.epLoc().Clear();
    if (!a.psp.epLoc().CriarLocation(NovoTxId())) return r;
    const auto& l = a.psp.epLoc().LocCompleta();
    r.QrCode = Trim(a.psp.epLoc().CopiaECola());
    if (r.QrCode.empty()) r.QrCode = a.pix.GerarQRCodeDinamico(l.location);
    r.idLocation = std::to_string(l.id);
    r.Location = l.location;
    r.IdTX = l.txId;
    return r;
}

TDadosQrCode QrCodeDeLocationGravada(const TConfiguracaoPix& C, const TCobranca& Cob) {
    TDadosQrCode r;
    if (Cob.QR_IDLOCATION.empty() || Cob.QR_LOCATION.empty()) return r;
    r.Location = Cob.QR_LOCATION;
    r.idLocation = Cob.QR_IDLOCATION;
    r.IdTX = Cob.QR_TXID;
    TPixCDLoc pix;
    pix.Recebedor().SetNome(C.RecebedorNome);
    pix.Recebedor().SetCidade(C.RecebedorCidade);
    pix.Recebedor().SetCEP(C.RecebedorCEP);
    TPixBRCodeDados d;
    d.NomeRecebedor = pix.Recebedor().Nome();
    d.CidadeRecebedor = pix.Recebedor().Cidade();
    d.CEPRecebedor = pix.Recebedor().CEP();
    d.Location = Cob.QR_LOCATION;
    d.TxId = Cob.QR_TXID;
    r.QrCode = MontarBRCodePix(d);
    return r;
}

TDadosQrCode ConsultarLocationPix(const TConfiguracaoPix& C, const TCobranca& Cob) {
    Ambiente a;
    TDadosQrCode r;
    if (!ConfigurarPSPLocation(C, a.pix, a.psp)) return r;
    a.psp.epLoc().Clear();
    if (!a.psp.epLoc().ConsultarLocation(Cob.QR_IDLOCATION)) return r;
    const auto& l = a.psp.epLoc().LocCompleta();
    r.QrCode = a.pix.GerarQRCodeDinamico(l.location);
    r.idLocation = std::to_string(l.id);
    r.Location = l.location;
    r.IdTX = l.txId;
    return r;
}

std::string CorpoCobrancaImediata(const std::string& Chave, const TCobranca& Cob) {
    json j;
    j["calendario"] = {{"expiracao", Cob.TempoExpiracao}};
    Devedor(j, Cob);
    j["valor"] = {{"original", Valor2(Cob.ValorOriginal)}, {"modalidadeAlteracao", Cob.AlterarValor ? 1 : 0}};
    j["chave"] = Chave;
    j["solicitacaoPagador"] = "";
    return j.dump();
}

std::string CorpoCobrancaVencimento(const std::string& Chave, const TCobranca& Cob) {
    json j;
    j["calendario"] = {{"dataDeVencimento", FormatDateTime("yyyy-mm-dd", Cob.Vencimento)},
                       {"validadeAposVencimento", Cob.DiasPagarAposVenc}};
    Devedor(j, Cob);
    json valor;
    valor["original"] = Valor2(Cob.ValorOriginal);
    if (Cob.MultaModaliade) valor["multa"] = {{"modalidade", Cob.MultaModaliade}, {"valorPerc", Valor2(Cob.MultaValorPerc)}};
    if (Cob.JurosModaliade) valor["juros"] = {{"modalidade", Cob.JurosModaliade}, {"valorPerc", Valor2(Cob.JurosValorPerc)}};
    if (Cob.DescontoModaliade == 1 || Cob.DescontoModaliade == 2)
        valor["desconto"] = {{"modalidade", Cob.DescontoModaliade},
                             {"descontoDataFixa",
                              json::array({{{"data", FormatDateTime("yyyy-mm-dd", Cob.Vencimento)},
                                            {"valorPerc", Valor2(Cob.DescontoValorPerc)}}})}};
    else if (Cob.DescontoModaliade)
        valor["desconto"] = {{"modalidade", Cob.DescontoModaliade}, {"valorPerc", Valor2(Cob.DescontoValorPerc)}};
    j["valor"] = valor;
    j["chave"] = Chave;
    return j.dump();
}

TDadosQrCode QrCodeDeCobrancaAtiva(const TConfiguracaoPix& C, const TCobranca& Cob) {
    TDadosQrCode r;
    if (Cob.QR_TXID.empty() || Cob.QR_LOCATION.empty()) return r;
    r.Location = Cob.QR_LOCATION;
    r.idLocation = Cob.QR_IDLOCATION;
    r.IdTX = Cob.QR_TXID;
    try {
        TPixCDLoc pix;
        pix.Recebedor().SetNome(C.RecebedorNome);
        pix.Recebedor().SetCidade(C.RecebedorCidade);
        pix.Recebedor().SetCEP(C.RecebedorCEP);
        r.QrCode = pix.GerarQRCodeDinamico(Cob.QR_LOCATION, Cob.QR_TXID);
    } catch (const Exception&) {
        r.QrCode.clear();
    }
    return r;
}

namespace {
TDadosQrCode DeCobranca(TPixCDLoc& pix, const TPixCobranca& c, const std::string& txid) {
    TDadosQrCode r;
    r.QrCode = Trim(c.pixCopiaECola);
    if (r.QrCode.empty()) r.QrCode = pix.GerarQRCodeDinamico(c.location);
    r.idLocation = std::to_string(c.locId);
    r.Location = c.location;
    r.IdTX = txid;
    return r;
}
}  // namespace

TDadosQrCode EmitirCobrancaImediata(const TConfiguracaoPix& C, const TCobranca& Cob) {
    Ambiente a;
    TDadosQrCode r;
    if (!ConfigurarPSPLocation(C, a.pix, a.psp)) return r;
    std::string corpo = CorpoCobrancaImediata(a.psp.ChavePIX, Cob);
    TPixCobranca lida;
    TPixProblema p;
    if (!Cob.QR_TXID.empty() && a.psp.ConsultarCobrancaImediata(Cob.QR_TXID, lida, p) && lida.status == "ATIVA")
        r = QrCodeDeCobrancaAtiva(C, Cob);
    if (r.QrCode.empty()) {
        std::string txid = NovoTxId();
        TPixCobranca criada;
        if (a.psp.CriarCobrancaImediata(txid, corpo, criada, p)) r = DeCobranca(a.pix, criada, txid);
        else r = TDadosQrCode();
    }
    return r;
}

TDadosQrCode EmitirCobrancaVencimento(const TConfiguracaoPix& C, const TCobranca& Cob) {
    Ambiente a;
    TDadosQrCode r;
    if (!ConfigurarPSPLocation(C, a.pix, a.psp)) return r;
    std::string corpo = CorpoCobrancaVencimento(a.psp.ChavePIX, Cob);
    std::string txid = NovoTxId();
    TPixCobranca criada;
    TPixProblema p;
    if (a.psp.CriarCobranca(txid, corpo, criada, p)) r = DeCobranca(a.pix, criada, txid);
    return r;
}

bool RemoverCobrancaVencimento(const TConfiguracaoPix& C, const TCobranca& Cob) {
    if (Cob.QR_TXID.empty()) return true;
    Ambiente a;
    if (!ConfigurarPSPLocation(C, a.pix, a.psp)) return false;
    TPixCobranca c;
    TPixProblema p;
    return a.psp.RevisarCobranca(Cob.QR_TXID, json{{"status", "REMOVIDA_PELO_USUARIO_RECEBEDOR"}}.dump(), c, p);
}

bool ConsultarPagamentoPix(const TConfiguracaoPix& C, const TCobranca& Cob, TDadosPagamento& Pg, TPixCobranca& Completa) {
    if (Cob.QR_TXID.empty()) return true;
    Ambiente a;
    if (!ConfigurarPSPLocation(C, a.pix, a.psp)) return false;
    TPixCobranca c;
    TPixProblema p;
    bool ok = a.psp.ConsultarCobrancaImediata(Cob.QR_TXID, c, p);
    Pg = TDadosPagamento();
    Pg.Status = c.status;
    Pg.Retorno = c.json;
    if (c.status == "CONCLUIDA" && c.temPix) {
        Pg.Valor = c.pixValor;
        Pg.endToEndId = c.pixEndToEndId;
        TDateTime d = 0;
        if (c.pixHorario.size() >= 19)
            d = EncodeDateTime(std::stoi(c.pixHorario.substr(0, 4)), std::stoi(c.pixHorario.substr(5, 2)),
                               std::stoi(c.pixHorario.substr(8, 2)), std::stoi(c.pixHorario.substr(11, 2)),
                               std::stoi(c.pixHorario.substr(14, 2)), std::stoi(c.pixHorario.substr(17, 2)), 0);
        Pg.DataHora = d;
    }
    Completa = c;
    return ok;
}

}  // namespace vs::banking

using namespace vs::banking;

namespace {

void Copia(const TEmissaoQrCode& e, TConfiguracaoPix& c, TCobranca& b, bool vencimento) {
    c.ChavePIX = e.ChavePIX;
    c.RecebedorNome = e.RecebedorNome;
    c.RecebedorCEP = e.RecebedorCEP;
    c.RecebedorCidade = e.RecebedorCidade;
    c.RecebedorUF = e.RecebedorUF;
    c.Ambiente = e.Ambiente;
    c.TimeOut = e.TimeOut;
    c.CodigoBanco = e.CodigoBanco;
    c.ClientID = e.ClientID;
    c.ClientSecret = e.ClientSecret;
    c.ArqChavePrivada = e.ArqChavePrivada;
    c.ArqCertificado = e.ArqCertificado;
    b.CompradorDocumento = e.CompradorDocumento;
    b.CompradorNome = e.CompradorNome;
    b.Vencimento = e.Vencimento;
    b.DiasPagarAposVenc = e.DiasPagarAposVenc;
    b.ValorOriginal = e.ValorOriginal;
    b.MultaModaliade = e.MultaModaliade;
    b.MultaValorPerc = e.MultaValorPerc;
    b.JurosModaliade = e.JurosModaliade;
    b.JurosValorPerc = e.JurosValorPerc;
    b.DescontoModaliade = e.DescontoModaliade;
    b.DescontoValorPerc = e.DescontoValorPerc;
    b.QR_TXID = e.TXID;
    if (!vencimento) {
        b.TempoExpiracao = e.TempoExpiracao;
        b.AlterarValor = e.AlterarValor;
        b.QR_IDLOCATION = e.idLocation;
        b.QR_LOCATION = e.Location;
    }
}

void Poe(TQrCodePIX& q, const TDadosQrCode& d) {
    q.QrCode = d.QrCode;
    q.idLocation = d.idLocation;
    q.Location = d.Location;
    q.IdTX = d.IdTX;
}

bool NumeroPositivo(const std::string& s) {
    std::string t = Trim(s);
    if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos) return false;
    return std::stoll(t) > 0;
}

}  // namespace

TQrCodePIX& GerarLocationPix(TBoletoTitulo& T) {
    if (T.EmissaoQrCode.Gerar != 1) {
        T.QRCodePix = TQrCodePIX();
        return T.QRCodePix;
    }
    TConfiguracaoPix c;
    TCobranca b;
    Copia(T.EmissaoQrCode, c, b, false);
    T.QRCodePix.IdTX = T.EmissaoQrCode.TXID;
    if (!Trim(T.EmissaoQrCode.idLocation).empty()) {
        TDadosQrCode d = QrCodeDeLocationGravada(c, b);
        T.QRCodePix.QrCode = d.QrCode;
        T.QRCodePix.idLocation = d.idLocation;
        T.QRCodePix.Location = d.Location;
        if (!Trim(d.IdTX).empty()) T.QRCodePix.IdTX = d.IdTX;
    } else {
        T.EmissaoQrCode.TXID.clear();
        Poe(T.QRCodePix, EmitirLocationPix(c, b));
    }
    return T.QRCodePix;
}

TQrCodePIX& ConsultarLocationTitulo(TBoletoTitulo& T) {
    if (T.EmissaoQrCode.Gerar != 1) return T.QRCodePix;
    try {
        TConfiguracaoPix c;
        TCobranca b;
        Copia(T.EmissaoQrCode, c, b, false);
        T.QRCodePix.QrCode.clear();
        if (NumeroPositivo(T.EmissaoQrCode.idLocation)) {
            T.EmissaoQrCode.TXID.clear();
            Poe(T.QRCodePix, ConsultarLocationPix(c, b));
        }
    } catch (const Exception&) {
    }
    return T.QRCodePix;
}

TQrCodePIX& GerarCobrancaImediataPix(TBoletoTitulo& T) {
    if (T.EmissaoQrCode.Gerar != 1) {
        T.QRCodePix = TQrCodePIX();
        return T.QRCodePix;
    }
    TConfiguracaoPix c;
    TCobranca b;
    Copia(T.EmissaoQrCode, c, b, false);
    T.QRCodePix.QrCode.clear();
    T.EmissaoQrCode.TXID.clear();
    Poe(T.QRCodePix, EmitirCobrancaImediata(c, b));
    return T.QRCodePix;
}

TQrCodePIX& GerarCobrancaPix(TBoletoTitulo& T) {
    if (T.EmissaoQrCode.Gerar != 1) {
        T.QRCodePix = TQrCodePIX();
        return T.QRCodePix;
    }
    TConfiguracaoPix c;
    TCobranca b;
    Copia(T.EmissaoQrCode, c, b, true);
    if (!T.EmissaoQrCode.TXID.empty()) {
        try {
            RemoverCobrancaVencimento(c, b);
        } catch (const Exception&) {
        }
    }
    T.EmissaoQrCode.TXID.clear();
    b.QR_TXID.clear();
    Poe(T.QRCodePix, EmitirCobrancaVencimento(c, b));
    return T.QRCodePix;
}

std::unique_ptr<TConsultaImediata> ConsultarCobrancaImediataTXId(TBoletoTitulo& T) {
    auto r = std::make_unique<TConsultaImediata>();
    if (T.EmissaoQrCode.Gerar != 1) return r;
    try {
        TConfiguracaoPix c;
        TCobranca b;
        Copia(T.EmissaoQrCode, c, b, false);
        T.QRCodePix.QrCode.clear();
        if (NumeroPositivo(T.EmissaoQrCode.idLocation)) {
            T.EmissaoQrCode.TXID.clear();
            Poe(T.QRCodePix, ConsultarLocationPix(c, b));
        }
        r->QrCodePIX = T.QRCodePix;
        r->ConsultaJson = T.QRCodePix.IdTX;
        if (!T.QRCodePix.IdTX.empty()) {
            b.QR_TXID = T.QRCodePix.IdTX;
            T.EmissaoQrCode.TXID = T.QRCodePix.IdTX;
            TDadosPagamento pg;
            TPixCobranca completa;
            ConsultarPagamentoPix(c, b, pg, completa);
            r->CobCompleta = completa;
            r->RetornoJson = completa.json;
            r->DadosPagamento = pg;
        }
    } catch (const Exception&) {
    }
    return r;
}
