// The boleto layout of Banestes (021), with the ASBACE key.
#include "src/banking/BoletoLayout.h"

TBoleto021::TBoleto021(TComponent* AOwner) : TBoletoLayout(AOwner) {
    SetName("TBoleto021");
    QRBandComprovanteEntrega = Banda("QRBandComprovanteEntrega", rbTitle, 187);
    Comprovante(QRBandComprovanteEntrega);
    L("txtNomeBancoEntrega")->Free();
    Logos(QRBandComprovanteEntrega, {{"imgNomeBancoEntregaBanestes", "Banestes"}});

    QRSubDetail1 = Banda("QRSubDetail1", rbDetail, 367);
    Caixas(QRSubDetail1, "", 0, {"txtNomeBanco", "txtLinhaDigitavel", "lblAutenticacaoMecanica"});
    Rotulo(QRSubDetail1, "lblReciboSacado", 225, 12, 481, 19, "Recibo do Pagador", 15, false, taRightJustify);
    Rotulo(QRSubDetail1, "txtLinhaDigitavel", 224, 17, 481, 18, "", 15, false, taRightJustify);
    Rotulo(QRSubDetail1, "lblReciboPagador", 224, 0, 481, 19, "Recibo do Pagador", 13, false, taRightJustify);
    Rotulo(QRSubDetail1, "txtChaveASBACE1", 5, 240, 504, 12, "CHAVE ASBACE", 8);
    Rotulo(QRSubDetail1, "lblAutenticacaoMecanica", 516, 311, 190, 11, "Autenticação mecânica", 8);
    Logos(QRSubDetail1, {{"imgNomeBancoBanestes1", "Banestes"}});

    QRFichaRegistro = Banda("QRFichaRegistro", rbDetail, 339);
    Caixas(QRFichaRegistro, "2", -4,
           {"txtNomeBanco", "txtLinhaDigitavel", "lblSacadoAvalista", "txtSacadoAvalistaNome", "txtSacadoAvalistaCPFCGC",
            "lblAutenticacaoMecanica"});
    Rotulo(QRFichaRegistro, "lblFichaCaixa", 224, 13, 481, 19, "Ficha de Registro", 16, false, taRightJustify);
    Rotulo(QRFichaRegistro, "txtChaveASBACE2", 5, 236, 504, 12, "CHAVE ASBACE", 8);
    Logos(QRFichaRegistro, {{"imgNomeBancoBanestes2", "Banestes"}});

    bandDetalhe = Banda("bandDetalhe", rbSummary, 378);
    Caixas(bandDetalhe, "3", 0, {"txtNomeBanco"});
    Rotulo(bandDetalhe, "txtChaveASBACE3", 5, 239, 504, 12, "CHAVE ASBACE", 8);
    Logos(bandDetalhe, {{"imgNomeBancoBanestes3", "Banestes"}});
    BarrasEQr(false);
    // This layout carries no Pix QR area.
    for (const char* q : {"ImgQRCode", "ImgQRCode2", "ImgQRCode3"}) I(q)->Free();
}
