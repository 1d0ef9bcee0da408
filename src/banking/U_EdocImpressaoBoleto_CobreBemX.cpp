// The issuing form's printing through the COM boleto component: the account object set up
// from the account and company, one payment document filled from the title, printed without
// preview.
#include <cmath>

#include "platform/rtl/SysUtils.h"
#include "src/banking/BancoTelas.h"
#include "src/banking/CobreBemX.h"
#include "src/banking/U_EdocImpressaoBoleto.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Sistema.h"

namespace {

// Settings of the component's e-mail defaults (it sends nothing here).
std::string Ambiente(const char* Nome) {
    const char* v = std::getenv(Nome);
    // getenv returns null for an unset variable, and a std::string must not be built from null, so
    // an unset variable reads as empty text.
    return v ? v : "";
}

}  // namespace

// Prints the current row of the issuing query. Each call replaces the account object, so a pointer
// taken earlier from ContaCobreBemX() dangles afterwards. NumeroBoletoTitulo, Calculo_Mora and
// Calculo_Multa must already hold this title's values. Both setup steps leave by exception on bad
// data, so the print call is reached only with an image folder and a usable our-number.
void TF_eDocImpressaoBoleto::ImprimeBoletoCobreBemX() {
    CobreBemX.reset(new TCobreBemXContaCorrente);
    CobreBemX->CodigoBanco = S("CODIGO_BANCO");
    // The printing carteira wins when filled; null and empty both fall back to the ordinary one.
    CobreBemX->Carteira = Nulo("CARTEIRA_IMPRESSAO") ? S("CARTEIRA") : S("CARTEIRA_IMPRESSAO");
    ConfiguraContaCobreBemX();
    PreencheDocumentoCobreBemX();
    CobreBemX->ImprimeBoletosSemPreview();
}

void TF_eDocImpressaoBoleto::ConfiguraContaCobreBemX() {
    TField* pasta = Q_ParametrosFinanceiro->FieldByName("CAMINHO_IMAGENS_COBREBEMX");
    // A blank folder stops the run before anything is set on the account. Runs started from the
    // receivable title screen get an exception carrying the text; others get the message and then
    // Abort.
    if (Q_ParametrosFinanceiro->IsEmpty() || pasta->IsNull() || Trim(pasta->AsString()).empty()) {
        const std::string t = "É necessário informar o caminho das imagens nos Parâmetros Financeiro!";
        if (ImpressaoBoletoPelaTelaTituloReceber) throw Exception(t);
        vs::banking::Erro(t + " ");
        Abort();
    }
    // Closed first so that it runs again with this title's two accounts instead of keeping the
    // previous title's rows.
    Q_AgenciaBoleto->Close();
    Q_AgenciaBoleto->ParamByName("SEQUENCIAL_CONTA_CORRENTE")->SetValue(F("SEQ_CONTA_CORRENTE_DEFAULT")->Value());
    Q_AgenciaBoleto->ParamByName("SEQ_CONTA_CORRESPONDENTE")->SetValue(F("SEQ_CONTA_CORRESPONDENTE")->Value());
    Q_AgenciaBoleto->Open();
    // Reads as empty text both when the query found no row and when the column is null.
    auto ag = [&](const char* c) {
        TField* f = Q_AgenciaBoleto->FieldByName(c);
        return Q_AgenciaBoleto->IsEmpty() || f->IsNull() ? std::string() : f->AsString();
    };
    TCobreBemXContaCorrente& c = *CobreBemX;
    c.CodigoAgencia = ag("CODIGO_AGENCIA_DEFAULT");
    // Agency 1234 with digit 5 becomes "1234-5"; with a blank digit it stays "1234", without a
    // dangling hyphen.
    if (!Trim(ag("DIGITO_AGENCIA_DEFAULT")).empty()) c.CodigoAgencia += "-" + ag("DIGITO_AGENCIA_DEFAULT");
    c.NumeroContaCorrente = S("CONTA_CORRENTE_DEFAULT") + "-" + S("DIGITO_CONTA_CORRENTE_DEFAULT");
    c.CodigoCedente = Trim(S("CODIGO_CEDENTE_FORMATADO"));
    c.InicioNossoNumero = "1";
    c.FimNossoNumero = "4";
    c.ProximoNossoNumero = "2";
    auto& email = c.PadroesBoleto.PadroesBoletoEmail;
    email.SMTP.Servidor = "127.0.0.1";
    email.SMTP.Porta = "25";
    email.SMTP.Usuario = Ambiente("VS_COBREBEMX_SMTP_USUARIO");
    email.SMTP.Senha = Ambiente("VS_COBREBEMX_SMTP_SENHA");
    email.URLImagensCodigoBarras = Ambiente("VS_COBREBEMX_URL_IMAGENS");
    email.URLLogotipo = Ambiente("VS_COBREBEMX_URL_LOGOTIPO");
    email.PadroesEmail.Assunto = "Boleto de Cobrança";
    email.PadroesEmail.EmailFrom.Endereco = S("EMAIL_FINANCEIRO");
    email.PadroesEmail.EmailFrom.Nome = S("NOME_EMPRESA");
    email.PadroesEmail.FormaEnvio = 0;
    CaminhoExe = pasta->AsString();
    // back() needs a non-empty string, which the folder check at the top guarantees. The separator
    // is added only when absent, because the logo path below is a plain concatenation.
    if (CaminhoExe.back() != '\\') CaminhoExe += '\\';
    auto& imp = c.PadroesBoleto.PadroesBoletoImpresso;
    imp.CaminhoImagensCodigoBarras = CaminhoExe;
    imp.ArquivoLogotipo = CaminhoExe + "BannerCBX.gif";
    imp.MargemSuperior = 3;
}

void TF_eDocImpressaoBoleto::PreencheDocumentoCobreBemX() {
    TCobreBemXContaCorrente& c = *CobreBemX;
    // Leaves the title added below as the account's only document.
    c.DocumentosCobranca.Clear();
    {
        TQuery q(nullptr);
        q.DatabaseName = "Data_Base";
        q.SQL.SetText("SELECT HTML_BOLETO_COBREBEMX FROM KODRU_FIN.BANCO WHERE CODIGO_BANCO = :BANCO "
                      "AND HTML_BOLETO_COBREBEMX IS NOT NULL");
        q.ParamByName("BANCO")->SetValue(F("CODIGO_BANCO")->Value());
        q.Open();
        auto& imp = c.PadroesBoleto.PadroesBoletoImpresso;
        // The query already drops null layouts, so a row means the bank has its own receipt HTML.
        if (!q.IsEmpty()) {
            imp.LayoutBoleto = "PadraoReciboPersonalizado";
            imp.HTMLReciboPersonalizado = q.Fields[0]->AsString();
        } else {
            imp.LayoutBoleto = "CarnetReciboTopo";
        }
    }
    TCobreBemXDocumento& d = c.DocumentosCobranca.Add();
    d.NumeroDocumento = AjustaNomeArquivo(S("NUMERO_DOCUMENTO"));
    d.NomeSacado = S("NOME_CLIENTE");
    // Only "F" goes to the CPF; any other value, even an empty one, goes to the CNPJ.
    if (S("TIPO_INSCRICAO") != "F")
        d.CNPJSacado = S("CNPJ_CLIENTE");
    else
        d.CPFSacado = S("CNPJ_CLIENTE");
    d.EnderecoSacado = S("ENDERECO");
    d.BairroSacado = S("BAIRRO");
    d.CidadeSacado = S("CIDADE");
    d.EstadoSacado = S("UF");
    d.CepSacado = S("CEP");
    d.DataDocumento = d.DataProcessamento = FormatDateTime("dd/mm/yyyy", Date());
    if (!F("DATA_VENCIMENTO")->IsNull()) d.DataVencimento = FormatDateTime("dd/mm/yyyy", F("DATA_VENCIMENTO")->AsDateTime());
    d.ValorDocumento = N("VALOR");
    // The method decides whether the same column is a rate or an amount: MORA_DIARIA 0.33 is a
    // percentage under METODO_C and a money value otherwise. The fine below follows the same
    // pattern, but its percentage method is METODO_A.
    if (Calculo_Mora == "METODO_C")
        d.PercentualJurosDiaAtraso = N("MORA_DIARIA");
    else
        d.ValorJurosDiaAtraso = N("MORA_DIARIA");
    if (Calculo_Multa == "METODO_A")
        d.PercentualMultaAtraso = N("MULTA");
    else
        d.valorMultaAtraso = N("MULTA");
    // Cleared before ObservacaoTitulo, which sets it, so that the previous title's result cannot
    // affect the discount below.
    ObservacaoValorAbatimento = false;
    d.PadroesBoleto.InstrucoesCaixa = ObservacaoTitulo(0);
    const bool descontaAbatimento =
        !Q_Parametros->IsEmpty() && Q_Parametros->FieldByName("DESCONTO_ABATIMENTO_BOLETO")->AsInteger() == 1;
    // With the parameter at 1 and a DESCONTO_ABATIMENTO of 50, the discount is 50, or 0 if the
    // observation raised the flag.
    d.ValorDesconto = descontaAbatimento && !ObservacaoValorAbatimento ? N("DESCONTO_ABATIMENTO") : 0;
    d.ValorOutrosAcrescimos = 0;
    d.PadroesBoleto.Demonstrativo.clear();
    auto& e = d.EnderecosEmailSacado.Add();
    e.Nome = d.NomeSacado;
    e.Endereco.clear();
    d.ControleProcessamentoDocumento.Imprime = 0;
    d.ControleProcessamentoDocumento.EnviaEmail = 0;
    d.ControleProcessamentoDocumento.GravaRemessa = 0;
    d.NossoNumero = NumeroBoletoTitulo;
    // Equivalent to a length no greater than the mask's: with a mask of 10, a 10-character number
    // has its check digit calculated and an 11-character one is taken as it is.
    if (!d.NossoNumero.empty() && d.NossoNumero.size() < c.MascaraNossoNumero.size() + 1) d.CalculaDacNossoNumero = true;
    const std::string digitos = Trim(d.NossoNumero);
    bool zero = true;
    for (char ch : digitos)
        if (ch != '0') zero = false;
    // Blank and all-zero numbers such as "000" are refused here, before printing; "0010" passes
    // because one character other than zero is enough.
    if (digitos.empty() || zero) {
        const std::string t = "Nosso Número em branco ou Inválido (" + d.NossoNumero + ")";
        if (ImpressaoBoletoPelaTelaTituloReceber) throw Exception(t);
        vs::banking::Erro(t);
        Abort();
    }
}
