// The boleto layout of unregistered HSBC (399) titles, in the older vocabulary.
#include "src/banking/BoletoLayout.h"

namespace {
const std::vector<std::string> kOmite = {"lblCIP", "txtCIP", "txtEnderecoCedente", "txtLinhaDigitavel",
                                         "lblAutenticacaoMecanica"};

void Vocabulario(TBoletoLayout* l, const std::string& s) {
    auto troca = [&](const std::string& n, const std::string& t) {
        if (l->Tem(n + s)) l->L(n + s)->SetCaption(t);
    };
    troca("lblAgenciaCodigoCedente", "Agência/Código Cedente");
    troca("txtNomeCedente", "NOME DO CEDENTE");
    troca("lblNomeCedente", "Cedente");
    troca("txtSacadoNome", "NOME DO SACADO");
    troca("lblSacado", "Sacado");
    troca("lblSacadoCPFCGC", "CPF/CNPJ do Sacado");
    troca("txtSacadoCPFCGC", "CPF/CGC DO SACADO");
    troca("lblDataDocumento", "Data de Emissão");
    troca("lblInstrucoes", "Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade do cedente.)");
    if (l->Tem("txtNomeCedente" + s)) l->L("txtNomeCedente" + s)->SetBounds(8, l->L("txtNomeCedente" + s)->Top(), 502, 15);
    if (l->Tem("txtDataVencimento" + s)) {
        TReportLabel* v = l->L("txtDataVencimento" + s);
        v->SetBounds(615, v->Top(), 98, v->Height());
    }
}
}  // namespace

TBoletoSemRegistro::TBoletoSemRegistro(TComponent* AOwner) : TBoletoLayout(AOwner) {
    SetName("TBoletoSemRegistro");
    QRBandComprovanteEntrega = Banda("QRBandComprovanteEntrega", rbTitle, 187);
    Comprovante(QRBandComprovanteEntrega);
    Logos(QRBandComprovanteEntrega, {{"imgNomeBancoEntrega", "HSBC"}, {"imgNomeBancoEntregaReal", "Real"}});

    QRSubDetail1 = Banda("QRSubDetail1", rbDetail, 388);
    Caixas(QRSubDetail1, "", 0, kOmite);
    Rotulo(QRSubDetail1, "lblCNR", 225, 14, 285, 19, "CNR - COBRANÇA NÃO REGISTRADA", 16);
    Rotulo(QRSubDetail1, "lblReciboSacado", 406, 14, 300, 19, "Recibo do Sacado", 15, false, taRightJustify);
    Rotulo(QRSubDetail1, "txtCedenteRuaNumeroComplementoBairro", 8, 86, 475, 15, "RUA / NÚMERO / COMPLEMENTO / BAIRRO", 8);
    Rotulo(QRSubDetail1, "txtCedenteCEPEstado", 8, 100, 475, 15, "CEP    CIDADE    ESTADO", 8);
    Rotulo(QRSubDetail1, "", 516, 86, 190, 11, "Para Uso do Banco", 8);
    Rotulo(QRSubDetail1, "", 8, 340, 233, 11, "Recebimento através do cheque núm.                             do banco", 8);
    Rotulo(QRSubDetail1, "", 8, 349, 233, 11, "Esta quitação só terá validade após o pagamento do cheque pelo", 8);
    Rotulo(QRSubDetail1, "", 8, 358, 233, 11, "banco sacado.", 8);
    // Below the payee's address every box sits 30 lower.
    for (int ci = 0; ci < ComponentCount(); ++ci)
            if (TComponent* c = Components(ci))
        if (auto* ctl = dynamic_cast<TControl*>(c))
            if (ctl->Parent() == QRSubDetail1 && ctl->Top() >= 84 && ctl->Name() != "txtCedenteRuaNumeroComplementoBairro" &&
                ctl->Name() != "txtCedenteCEPEstado" && ctl->Top() < 340)
                ctl->SetTop(ctl->Top() + 30);
    Logos(QRSubDetail1, {{"imgNomeBanco", "HSBC"}, {"imgNomeBancoReal", "Real"}});

    QRFichaRegistro = Banda("QRFichaRegistro", rbDetail, 339);
    std::vector<std::string> omite2 = kOmite;
    for (const char* c : {"lblSacadoAvalista", "txtSacadoAvalistaNome", "txtSacadoAvalistaCPFCGC"}) omite2.push_back(c);
    Caixas(QRFichaRegistro, "2", -4, omite2);
    Rotulo(QRFichaRegistro, "lblFichaCaixa", 224, 13, 481, 19, "Ficha de Registro", 16, false, taRightJustify);
    Logos(QRFichaRegistro, {{"imgNomeBanco2", "HSBC"}, {"imgNomeBancoReal2", "Real"}});

    bandDetalhe = Banda("bandDetalhe", rbSummary, 378);
    Caixas(bandDetalhe, "3", 0, {"lblCIP", "txtCIP", "txtEnderecoCedente"});
    Logos(bandDetalhe, {{"imgNomeBanco03", "HSBC"}, {"imgNomeBancoReal3", "Real"}});
    Imagem(bandDetalhe, "imgCodigoBarras3", 0, 316, 389, 49, true);
    for (const char* q : {"ImgQRCode", "ImgQRCode2", "ImgQRCode3"}) I(q)->Free();
    const std::pair<const char*, int> parcelas[] = {{"", 46}, {"2", 43}, {"3", 47}};
    TReportBand* bandas[] = {QRSubDetail1, QRFichaRegistro, bandDetalhe};
    for (int i = 0; i < 3; ++i) {
        Rotulo(bandas[i], std::string("lblParcela") + parcelas[i].first, 516, 36, 60, 11, "Parcela", 8);
        Rotulo(bandas[i], std::string("txtParcela") + parcelas[i].first, 519, parcelas[i].second, 90, 15, "", 12, true);
        Vocabulario(this, parcelas[i].first);
    }
}
