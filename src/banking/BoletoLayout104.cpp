// The boleto layout of Caixa (104), with its service lines.
#include "src/banking/BoletoLayout.h"

namespace {
const std::vector<std::string> kSemCip = {"lblCIP", "txtCIP", "txtLinhaDigitavel", "lblAutenticacaoMecanica"};
}

TBoleto104::TBoleto104(TComponent* AOwner) : TBoletoLayout(AOwner) {
    SetName("TBoleto104");
    QRBandComprovanteEntrega = Banda("QRBandComprovanteEntrega", rbTitle, 187);
    Comprovante(QRBandComprovanteEntrega);
    Logos(QRBandComprovanteEntrega, {{"imgNomeBancoEntrega", "CAIXA"}});

    QRSubDetail1 = Banda("QRSubDetail1", rbDetail, 390);
    Caixas(QRSubDetail1, "", 0, kSemCip);
    Rotulo(QRSubDetail1, "lblReciboSacado", 581, 1, 125, 19, "Recibo do Pagador", 12, false, taRightJustify);
    Rotulo(QRSubDetail1, "txtLinhaDigitavel4", 224, 16, 481, 19, "", 16, false, taCenter);
    Rotulo(QRSubDetail1, "lblAutenticacaoMecanica", 516, 311, 190, 11, "Autenticação mecânica", 8);
    auto* sac = Create<TBoletoMemo>(this, QRSubDetail1, "MemoSAC", 43, 343, 633, 36, 8);
    sac->Lines = {"SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e elogios)",
                  "Para pessoas com deficiência auditiva ou de fala: 0800 726 2492",
                  "Ouvidoria: 0800 725 7474 - caixa.gov.br"};
    Logos(QRSubDetail1, {{"imgNomeBanco", "CAIXA"}});

    QRFichaRegistro = Banda("QRFichaRegistro", rbDetail, 339);
    std::vector<std::string> omite2 = kSemCip;
    for (const char* c : {"lblSacadoAvalista", "txtSacadoAvalistaNome", "txtSacadoAvalistaCPFCGC"}) omite2.push_back(c);
    Caixas(QRFichaRegistro, "2", -4, omite2);
    Rotulo(QRFichaRegistro, "lblFichaCaixa", 224, 13, 481, 19, "Ficha de Registro", 16, false, taRightJustify);
    Logos(QRFichaRegistro, {{"imgNomeBanco2", "CAIXA"}});

    bandDetalhe = Banda("bandDetalhe", rbSummary, 380);
    Caixas(bandDetalhe, "3", 0, {"lblCIP", "txtCIP"});
    Logos(bandDetalhe, {{"imgNomeBanco3", "CAIXA"}});
    BarrasEQr(false);
    I("imgCodigoBarras3")->SetBounds(21, 316, 413, 50);
    for (const char* q : {"ImgQRCode", "ImgQRCode2", "ImgQRCode3"}) I(q)->Free();
    for (const char* s : {"", "2", "3"}) {
        L(std::string("lblLocalPagamento") + s)->SetCaption("Local de Pagamento");
        L(std::string("lblEspecieMoeda") + s)->SetCaption("Espécie Moeda");
        L(std::string("lblQuantidadeMoeda") + s)->SetCaption("Quantidade Moeda ");
        L(std::string("lblValorMoeda") + s)->SetCaption("xValor");
        L(std::string("lblValorDescontoAbatimento") + s)->SetCaption("(-) Desconto");
        L(std::string("lblOutrasDeducoes") + s)->SetCaption("(-) Outras Deduções/Abatimentos");
        L(std::string(*s ? "lblMoraMulta" : "lblValorMoraMulta") + s)->SetCaption("(+) Mora/Multa/Juros");
    }
}
