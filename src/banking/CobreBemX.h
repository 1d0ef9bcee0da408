// Our stand-in for the COM boleto component ("CobreBemX.ContaCorrente"): an account object with
// the members the issuing sets, whose printing draws each payment document through the kit's
// own boleto layout (the component does not exist on this platform). A bank's custom receipt
// HTML is kept but not drawn.
#pragma once

#include <string>
#include <vector>

class TCobreBemXDocumento {
public:
    std::string NumeroDocumento, NomeSacado, CNPJSacado, CPFSacado, EnderecoSacado, BairroSacado, CidadeSacado,
        EstadoSacado, CepSacado;
    std::string DataDocumento, DataVencimento, DataProcessamento;  // dd/mm/yyyy
    double ValorDocumento = 0, ValorJurosDiaAtraso = 0, PercentualJurosDiaAtraso = 0, valorMultaAtraso = 0,
           PercentualMultaAtraso = 0, ValorDesconto = 0, ValorOutrosAcrescimos = 0;
    std::string NossoNumero;
    bool CalculaDacNossoNumero = false;
    struct {
        std::string Demonstrativo, InstrucoesCaixa;
    } PadroesBoleto;
    struct Email {
        std::string Nome, Endereco;
    };
    struct {
        std::vector<Email> Itens;
        Email& Add() { return Itens.emplace_back(); }
    } EnderecosEmailSacado;
    struct {
        int Imprime = 0, EnviaEmail = 0, GravaRemessa = 0;
    } ControleProcessamentoDocumento;
};

class TCobreBemXContaCorrente {
public:
    // Ours: the bank and wallet the kit needs to draw the boleto.
    std::string CodigoBanco, Carteira;

    std::string CodigoAgencia, NumeroContaCorrente, CodigoCedente, InicioNossoNumero, FimNossoNumero, ProximoNossoNumero;
    // The width of the bank's our-number without its check digit.
    std::string MascaraNossoNumero = "9999999999";
    struct {
        std::vector<TCobreBemXDocumento> Itens;
        void Clear() { Itens.clear(); }
        TCobreBemXDocumento& Add() { return Itens.emplace_back(); }
        int Count() const { return int(Itens.size()); }
    } DocumentosCobranca;
    struct {
        struct {
            struct {
                std::string Servidor, Porta, Usuario, Senha;
            } SMTP;
            std::string URLImagensCodigoBarras, URLLogotipo;
            struct {
                std::string Assunto;
                int FormaEnvio = 0;
                struct {
                    std::string Endereco, Nome;
                } EmailFrom;
            } PadroesEmail;
        } PadroesBoletoEmail;
        struct {
            std::string LayoutBoleto, HTMLReciboPersonalizado, CaminhoImagensCodigoBarras, ArquivoLogotipo;
            int MargemSuperior = 0;
        } PadroesBoletoImpresso;
    } PadroesBoleto;

    // Prints every document through the kit's layout, without preview; a document the bank's
    // rule cannot turn into a bar code raises.
    void ImprimeBoletosSemPreview();
};
