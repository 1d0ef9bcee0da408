// The general boleto layout.
#include "src/banking/BoletoLayout.h"

namespace {

const char* kChaves[] = {"HSBC", "Real", "Sicredi", "Itau", "Voiter", "Santander", "ABC", "Original", "Sicoob", "Daycoval",
                         "Fibra", "Pine", "Industrial", "QI", "UY3", "Finaxis", "BMP", "Cresol", "C6Bank"};

// The logo images of a band, with the names the layout gives them.
std::vector<std::pair<std::string, std::string>> NomesLogos(const std::string& banda) {
    std::vector<std::pair<std::string, std::string>> r;
    for (std::string k : kChaves) {
        std::string nome;
        if (banda == "Entrega") {
            if (k == "Daycoval" || k == "Fibra") continue;
            nome = k == "HSBC" ? "imgNomeBancoEntrega" : "imgNomeBancoEntrega" + k;
        } else if (banda.empty()) {
            nome = k == "HSBC" ? "imgNomeBanco"
                   : (k == "Daycoval" || k == "Fibra" || k == "Pine") ? "imgNomeBanco" + k + "1"
                                                                     : "imgNomeBanco" + k;
        } else if (banda == "2") {
            nome = k == "HSBC" ? "imgNomeBanco2" : k == "Fibra" ? "imgNomebancoFibra2" : "imgNomeBanco" + k + "2";
        } else {
            nome = k == "HSBC" ? "imgNomeBanco03" : "imgNomeBanco" + k + "3";
        }
        r.emplace_back(nome, k);
    }
    return r;
}

}  // namespace

TBoleto::TBoleto(TComponent* AOwner) : TBoletoLayout(AOwner) {
    SetName("TBoleto");
    QRBandComprovanteEntrega = Banda("QRBandComprovanteEntrega", rbTitle, 187);
    Comprovante(QRBandComprovanteEntrega);
    Logos(QRBandComprovanteEntrega, NomesLogos("Entrega"));

    QRSubDetail1 = Banda("QRSubDetail1", rbDetail, 367);
    Caixas(QRSubDetail1, "", 0, {"txtLinhaDigitavel", "lblAutenticacaoMecanica"});
    Rotulo(QRSubDetail1, "lblReciboSacado", 225, 12, 481, 19, "Recibo do Pagador", 15, false, taRightJustify);
    Rotulo(QRSubDetail1, "txtLinhaDigitavel", 224, 17, 481, 18, "00000.0000 00000.000000 00000.000000 0 00000000000000", 15,
           false, taRightJustify);
    Rotulo(QRSubDetail1, "lblReciboPagador", 226, -6, 481, 19, "Recibo do Pagador", 13, false, taRightJustify);
    Rotulo(QRSubDetail1, "", 8, 310, 233, 11, "Recebimento através do cheque núm.                             do banco", 8);
    Rotulo(QRSubDetail1, "", 8, 319, 233, 11, "Esta quitação só terá validade após o pagamento do cheque pelo", 8);
    Rotulo(QRSubDetail1, "", 8, 328, 233, 11, "banco pagador.", 8);
    Rotulo(QRSubDetail1, "lblAutenticacaoMecanica", 516, 311, 190, 11, "Autenticação mecânica", 8);
    Logos(QRSubDetail1, NomesLogos(""));

    QRFichaRegistro = Banda("QRFichaRegistro", rbDetail, 339);
    Caixas(QRFichaRegistro, "2", -4,
           {"txtLinhaDigitavel", "lblSacadoAvalista", "txtSacadoAvalistaNome", "txtSacadoAvalistaCPFCGC",
            "lblAutenticacaoMecanica"});
    Rotulo(QRFichaRegistro, "lblFichaCaixa", 224, 13, 481, 19, "Ficha de Registro", 16, false, taRightJustify);
    Rotulo(QRFichaRegistro, "lblAutenticacaoMecanica2", 516, 307, 190, 11, "Autenticação mecânica", 8);
    Logos(QRFichaRegistro, NomesLogos("2"));

    bandDetalhe = Banda("bandDetalhe", rbSummary, 378);
    Caixas(bandDetalhe, "3", 0, {});
    Logos(bandDetalhe, NomesLogos("3"));
    BarrasEQr(true);
}
