/*
 * Turns each payment document of the account into a TBoletoTitulo and prints it. The account
 * supplies bank, agency, wallet and assignor, and the document supplies payer, dates and amounts.
 * Each title is built afresh, so nothing carries over from one document to the next.
 */
#include "src/banking/CobreBemX.h"

#include "platform/rtl/SysUtils.h"
#include "src/banking/BoletoCobranca.h"

namespace {

// "1234-5" as code and digit.
void Divide(const std::string& Texto, std::string& Codigo, std::string& Digito) {
    // Without a hyphen p is npos, so the whole text becomes the code and the digit stays empty.
    std::size_t p = Texto.find('-');
    Codigo = Trim(Texto.substr(0, p));
    Digito = p == std::string::npos ? "" : Trim(Texto.substr(p + 1));
}

// A blank date becomes 0 rather than reaching StrToDate.
TDateTime Data(const std::string& s) { return Trim(s).empty() ? TDateTime(0) : StrToDate(s); }

}  // namespace

void TCobreBemXContaCorrente::ImprimeBoletosSemPreview() {
    for (const TCobreBemXDocumento& d : DocumentosCobranca.Itens) {
        TBoletoTitulo t;
        auto& c = t.Cedente.ContaBancaria;
        c.Banco.SetCodigo(CodigoBanco);
        Divide(CodigoAgencia, c.CodigoAgencia, c.DigitoAgencia);
        Divide(NumeroContaCorrente, c.NumeroConta, c.DigitoConta);
        t.Cedente.CodigoCedente = CodigoCedente;
        // The assignor's name is taken from the e-mail sender's name, so that must be filled even
        // when nothing is mailed.
        t.Cedente.Nome = t.Cedente.RazaoSocial = PadroesBoleto.PadroesBoletoEmail.PadroesEmail.EmailFrom.Nome;
        t.Carteira = Carteira;
        t.NumeroDocumento = d.NumeroDocumento;
        t.NossoNumero = d.NossoNumero;
        t.Sacado.Nome = d.NomeSacado;
        // A filled CPF wins over the CNPJ, for the person type and the number alike.
        t.Sacado.TipoInscricao = d.CPFSacado.empty() ? tiPessoaJuridica : tiPessoaFisica;
        t.Sacado.NumeroCPFCGC = d.CPFSacado.empty() ? d.CNPJSacado : d.CPFSacado;
        t.Sacado.Endereco.Rua = d.EnderecoSacado;
        t.Sacado.Endereco.Bairro = d.BairroSacado;
        t.Sacado.Endereco.Cidade = d.CidadeSacado;
        t.Sacado.Endereco.Estado = d.EstadoSacado;
        t.Sacado.Endereco.CEP = d.CepSacado;
        t.DataDocumento = Data(d.DataDocumento);
        t.DataProcessamento = Data(d.DataProcessamento);
        t.DataVencimento = Data(d.DataVencimento);
        t.ValorDocumento = d.ValorDocumento;
        // A fixed daily amount wins over the percentage; 200.00 at 0.1 percent gives 0.20 a day.
        t.ValorMoraJuros = d.ValorJurosDiaAtraso != 0 ? d.ValorJurosDiaAtraso : d.ValorDocumento * d.PercentualJurosDiaAtraso / 100;
        t.ValorDesconto = d.ValorDesconto;
        if (!d.PadroesBoleto.InstrucoesCaixa.empty()) t.Instrucoes.push_back(d.PadroesBoleto.InstrucoesCaixa);
        // Printing happens inside the loop, so an exception here leaves the earlier documents
        // already printed.
        t.Imprimir();
    }
}
