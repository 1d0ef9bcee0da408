// The issuing form's title filling: one row of the issuing query becomes the kit title, with
// the rules of the bank, of the billing and interest methods and of the value option.
#include <cmath>

#include "platform/rtl/SysUtils.h"
#include "src/banking/BoletoPix.h"
#include "src/banking/U_EdocImpressaoBoleto.h"
#include "src/banking/U_MensagemNossoNumero.h"
#include "src/core/Rotinas.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Sistema.h"

namespace {

// A payee code as a number with leading zeros to the width; a code that is not a number stays
// as it is, never read as 0.
std::string CodigoFormatado(const std::string& Codigo, std::size_t Largura) {
    // Existing zeros are removed before padding, so "00123" at width 9 becomes "000000123". An
    // empty code becomes all zeros, and a number longer than the width is kept whole, never cut.
    std::string c = Trim(Codigo);
    if (c.empty()) return std::string(Largura, '0');
    if (SomenteNumeros(c) != c) return c;
    while (c.size() > 1 && c[0] == '0') c.erase(0, 1);
    return c.size() < Largura ? std::string(Largura - c.size(), '0') + c : c;
}

// Keeps the digits only and pads to the 14 of a CNPJ, so an 11-digit CPF gets three leading zeros.
// Without any digit it returns a fixed row of zeros.
std::string DocumentoAvalista(const std::string& Documento) {
    std::string d = SomenteNumeros(Documento);
    if (d.empty()) return "000000000000000";
    return d.size() < 14 ? std::string(14 - d.size(), '0') + d : d;
}

}  // namespace

// Fills BoletoLayout from the current row of the issuing query. True means that the layout is
// ready to print; false means that ImprimeBoletoCobreBemX has taken the title over. The steps
// depend on one another: the instructions come before the rebate, and the bar code comes after the
// fields it is built from.
bool TF_eDocImpressaoBoleto::PreencheTitulo(int OpcaoValor, bool Direta) {
    // Each title starts from the kit's initial values.
    BoletoLayout.reset(new TBoletoTitulo);
    TBoletoTitulo& T = *BoletoLayout;
    // The PIX results are members, so they are cleared per title; otherwise a title without a QR
    // code would still carry the one before it.
    FalhaPix = false;
    PixGerado = TQrCodePIX();
    ChavePixGerada.clear();
    Seq_Titulo = F("SEQUENCIAL_TITULO_RECEBER")->Value();
    Codigo_Banco = F("CODIGO_BANCO")->Value();
    Banco_Correspondente = F("BANCO_CORRESPONDENTE")->Value();
    conta_correspondente = F("SEQ_CONTA_CORRESPONDENTE")->Value();
    // One choice sets both the bank and the account. banco_NN and sequencial_conta must point to
    // the same side, as the collection parameters and the range check below use them.
    const bool temCorrespondente = !Nulo("BANCO_CORRESPONDENTE");
    banco_NN = temCorrespondente ? Banco_Correspondente : Codigo_Banco;
    sequencial_conta = temCorrespondente ? conta_correspondente : F("SEQ_CONTA_CORRENTE_DEFAULT")->Value();
    const std::string banco = S("CODIGO_BANCO");

    // 1. agency, our number, collection parameters, range check
    Q_AgenciaBoleto->Close();
    // Takes both accounts, so one row brings the agency data of the title's bank and of the
    // correspondent. The row is read only in step 14, and the query stays open until then.
    Q_AgenciaBoleto->ParamByName("SEQUENCIAL_CONTA_CORRENTE")->SetValue(F("SEQ_CONTA_CORRENTE_DEFAULT")->Value());
    Q_AgenciaBoleto->ParamByName("SEQ_CONTA_CORRESPONDENTE")->SetValue(F("SEQ_CONTA_CORRESPONDENTE")->Value());
    Q_AgenciaBoleto->Open();
    // The direct print reuses the number the title was registered with: a fresh one would print
    // a boleto that no longer matches the bank's.
    NumeroBoletoTitulo = Direta && !Nulo("NUMERO_TITULO_BANCO") ? S("NUMERO_TITULO_BANCO") : GeraNossoNumero(Seq_Titulo);
    // Looked up by sequencial_conta, so a title with a correspondent uses the parameters of the
    // correspondent's account. The query must stay open to the end of the method, where the QR
    // code settings are read.
    Q_ParametrosCobranca->Close();
    Q_ParametrosCobranca->ParamByName("CODIGO_EMPRESA")->SetValue(F("EMPRESA_LOCAL")->Value());
    Q_ParametrosCobranca->ParamByName("SEQUENCIAL_CONTA")->SetValue(sequencial_conta);
    Q_ParametrosCobranca->ParamByName("ID_ESPECIE_COBRANCA")->SetValue(F("ID_ESPECIE_COBRANCA")->Value());
    Q_ParametrosCobranca->Open();
    VerificaFaixaNossoNumero(banco_NN, sequencial_conta);
    // Gives a parameter as text, empty when there is no row or the value is null. The column
    // itself must exist in the query even then, because it is looked up first.
    auto pc = [&](const char* c) {
        TField* f = Q_ParametrosCobranca->FieldByName(c);
        return Q_ParametrosCobranca->IsEmpty() || f->IsNull() ? std::string() : f->AsString();
    };

    // 2.
    T.TipoImpressaoBoleto = Q_ParametrosCobranca->IsEmpty() ? 0 : Q_ParametrosCobranca->FieldByName("IMPRIME_BOLETO")->AsInteger();
    // 3. the COM boleto component prints this title itself
    if (N("UTILIZA_COBREBEMX") == 1) {
        // For bank 104 the first character of the number is dropped before the component gets it.
        // This changes the member itself, not a copy.
        if (banco == "104" && !NumeroBoletoTitulo.empty()) NumeroBoletoTitulo.erase(0, 1);
        ImprimeBoletoCobreBemX();
        // At this point the layout has nothing but its print type, so the caller must not print
        // it.
        return false;
    }
    // 4.
    if (!Nulo("LOCAL_PAGAMENTO"))
        T.LocalPagamento = S("LOCAL_PAGAMENTO");
    else
        T.LocalPagamento = banco == "341" ? "APÓS O VENCIMENTO PAGUE SOMENTE NO ITAÚ" : S("CIDADE");
    // 5.
    T.Cedente.LinhaDigitavelRecibPagador = S("LINHA_DIGITAVEL_RECIB_PAGADOR");
    // Zero stands for a missing date here, as it does for the other dates of the title.
    T.DataVencimento = F("DATA_VENCIMENTO")->IsNull() ? TDateTime(0) : F("DATA_VENCIMENTO")->AsDateTime();
    T.DataJuliana = S("VENCIMENTO_JULIANO");
    T.Parcela = S("PARCELA");
    T.TipoIdentificadorBoleto = int(N("TIPO_IDENTIFICADOR_BOLETO"));
    T.CobrancaRegistrada = int(N("COBRANCA_REGISTRADA"));
    // 6.
    T.Cedente.ContaBancaria.Banco.SetCodigo(banco == "107" || banco == "741" ? "237" : banco);
    // 7.
    std::string nome = !Nulo("NOME_CEDENTE") ? S("NOME_CEDENTE") : Q_DadosCedente->FieldByName("CEDENTE")->AsString();
    // Bank 604 takes the beneficiary name outright and bank 594 only when it is filled. The others
    // keep NOME_CEDENTE or, when that is null, the name from Q_DadosCedente.
    if (banco == "604" || (banco == "594" && !Nulo("NOME_BENEFICIARIO"))) nome = S("NOME_BENEFICIARIO");
    T.Cedente.Nome = nome;
    T.Cedente.RazaoSocial = nome;
    if (N("IMPRIME_ENDERECO_CEDENTE") == 1) T.Cedente.EnderecoCedente = S("ENDERECO_CEDENTE");
    // 8.
    T.Cedente.IdentificacaoEmpresa = S("IDENTIFICACAO_EMPRESA_COBRANCA");
    T.Cedente.CodigoEmpresaBanco = S("CODIGO_EMPRESA_BANCO");
    // 9.
    if (Direta) {
        // The direct print uses the general columns for all banks, so the special cases of 707,
        // 224 and 33 below don't apply to it.
        T.Cedente.CodigoCedente = CodigoFormatado(S("CODIGO_CEDENTE"), 9);
        T.Cedente.DigitoCodigoCedente = S("DIGITO_CEDENTE");
        T.Cedente.CodigoConvenio = S("CODIGO_EMPRESA_BANCO");
    } else if (banco == "707") {
        T.Cedente.CodigoCedente = CodigoFormatado(S("CODIGO_CEDENTE_DAYCOVAL"), 9);
        T.Cedente.DigitoCodigoCedente = S("DIGITO_CEDENTE_DAYCOVAL");
        T.Cedente.CodigoConvenio = S("OPERACAO_DAYCOVAL");
    } else if (banco == "224") {
        // A mix of the two neighbouring cases: the general payee code and digit, but the agreement
        // code from OPERACAO_DAYCOVAL.
        T.Cedente.CodigoCedente = CodigoFormatado(S("CODIGO_CEDENTE"), 9);
        T.Cedente.DigitoCodigoCedente = S("DIGITO_CEDENTE");
        T.Cedente.CodigoConvenio = S("OPERACAO_DAYCOVAL");
    } else {
        // Bank 33 pads to seven digits when the stored code has fewer than eight characters:
        // "12345" becomes "0012345" there and "000012345" for the other banks.
        T.Cedente.CodigoCedente = CodigoFormatado(S("CODIGO_CEDENTE"), banco == "33" && S("CODIGO_CEDENTE").size() < 8 ? 7 : 9);
        T.Cedente.DigitoCodigoCedente = S("DIGITO_CEDENTE");
        T.Cedente.CodigoConvenio = S("CODIGO_EMPRESA_BANCO");
    }
    // Tests the length of the stored column, because CodigoCedente has already been padded to nine
    // digits by now.
    T.Cedente.Cedente7posicoes = banco == "104" && S("CODIGO_CEDENTE").size() == 7;
    // 10.
    auto& conta = T.Cedente.ContaBancaria;
    conta.NumeroConta = S("CONTA_CORRENTE_DEFAULT");
    conta.DigitoConta = S("DIGITO_CONTA_CORRENTE_DEFAULT");
    conta.TipoConta = S("TIPO_CONTA");
    conta.BancoCorrespondente = S("BANCO_CORRESPONDENTE");
    conta.UsoBanco = S("USO_BANCO_COBRANCA");
    conta.ImprimirDigitoBoleto = int(N("IMPRIME_DIGITO_VERIFICADOR"));
    conta.CIP = S("CIP");
    conta.NossoNumeroRegraPadrao = int(N("NOSSO_NUMERO_REGRA_PADRAO"));
    // A null responsibility counts as "B".
    conta.BoletoResponsabilidade = Nulo("BOLETO_RESPONSABILIDADE") ? "B" : S("BOLETO_RESPONSABILIDADE");
    T.AceiteDocumento = S("ACEITE_COBRANCA") == "S" ? adSim : adNao;
    // 11.
    if (!Direta && (banco == "246" || banco == "643")) T.Cedente.CodigoConvenio = S("CODIGO_CONVENIO_PAGAMENTO");
    if (banco == "453") {
        const std::string id = S("IDENTIFICACAO_EMPRESA_COBRANCA");
        // Takes n characters from a position counted from 1. The size test matters because substr
        // throws when it starts past the end; a short code gives empty parts instead.
        // "12341212345675" splits into type "12", number "1234567" and digit "5".
        auto parte = [&](std::size_t ini, std::size_t n) { return id.size() >= ini ? id.substr(ini - 1, n) : std::string(); };
        conta.TipoContrato = parte(5, 2);
        conta.NumeroContrato = parte(7, 7);
        conta.DigitoContrato = parte(14, 1);
    }
    // 12.
    if (S("BANCO_CORRESPONDENTE") == "320") {
        // Replaces the company name set in step 7 but leaves Cedente.Nome alone. The address
        // filled here is also the one the QR code receiver data starts from in step 26.
        T.Cedente.RazaoSocial = Q_DadosCedente->FieldByName("CEDENTE")->AsString();
        T.Cedente.NumeroCPFCGC = Numero14Digitos(Q_DadosCedente->FieldByName("CGC")->AsString());
        T.Cedente.Endereco.Rua = Q_DadosCedente->FieldByName("ENDERECO")->AsString();
        T.Cedente.Endereco.CEP = Q_DadosCedente->FieldByName("CEP")->AsString();
        T.Cedente.Endereco.Bairro = Q_DadosCedente->FieldByName("BAIRRO")->AsString();
        T.Cedente.Endereco.Cidade = Q_DadosCedente->FieldByName("CIDADE")->AsString();
        T.Cedente.Endereco.Estado = Q_DadosCedente->FieldByName("UF")->AsString().substr(0, 2);
    }
    // 13.
    if (banco == "399" && N("COBRANCA_REGISTRADA") == 0) {
        // Only the street and the complement are set, so postcode, city and state keep their
        // initial values.
        T.Cedente.Endereco.Rua = S("ENDERECO_CEDENTE");
        T.Cedente.Endereco.Complemento = S("COMPLEMENTO_CEDENTE");
    }
    // 14.
    auto ag = [&](const char* c) {
        // Reads the agency row opened in step 1, with empty text for no row or null.
        TField* f = Q_AgenciaBoleto->FieldByName(c);
        return Q_AgenciaBoleto->IsEmpty() || f->IsNull() ? std::string() : f->AsString();
    };
    conta.CodigoAgencia = ag("CODIGO_AGENCIA_DEFAULT");
    conta.DigitoAgencia = ag("DIGITO_AGENCIA_DEFAULT");
    conta.CodigoAgenciaCorrespondente = ag("CODIGO_AGENCIA_CORRESPONDENTE");
    conta.DigitoAgenciaCorrespondente = ag("DIGITO_AGENCIA_CORRESPONDENTE");
    conta.NumeroContaCorrespondente = ag("NUMERO_CONTA_CORRESPONDENTE");
    conta.DigitoContaCorrespondente = ag("DIGITO_CONTA_CORRESPONDENTE");
    conta.PostoAgencia = ag("POSTO_AGENCIA");
    V_PostoAgencia = conta.PostoAgencia;
    // Six parts in a fixed order. Empty parts keep their separators, so each value can be found by
    // position: agency 1234 with digit 5 and no correspondent gives "1234|5||||".
    V_DadosAgenciaBoleto = conta.CodigoAgencia + "|" + conta.DigitoAgencia + "|" + conta.CodigoAgenciaCorrespondente + "|" +
                           conta.DigitoAgenciaCorrespondente + "|" + conta.NumeroContaCorrespondente + "|" +
                           conta.DigitoContaCorrespondente;
    // The ag calls all have to come before this point.
    Q_AgenciaBoleto->Close();
    // 15.
    T.DataDocumento = F("DATA_EMISSAO")->IsNull() ? TDateTime(0) : F("DATA_EMISSAO")->AsDateTime();
    T.NumeroDocumento = AjustaNomeArquivo(S("NUMERO_TITULO"));
    T.DataProcessamento = Now();
    T.NossoNumero = NumeroBoletoTitulo;
    // 16.
    const bool registrada = N("COBRANCA_REGISTRADA") == 1, tipo0 = N("TIPO_COBRANCA_CARTEIRA") == 0;
    // A print wallet on the title takes precedence over CARTEIRA, but banks 741 and 399 can
    // replace it with fixed codes. For 399 this happens here only with collection type 0;
    // otherwise the column is printed as stored.
    if (!Nulo("CARTEIRA_IMPRESSAO")) {
        if (banco == "741") T.Carteira = "19";
        else if (banco == "399" && registrada && tipo0) T.Carteira = "CSB";
        else if (banco == "399" && !registrada && tipo0) T.Carteira = "CNR";
        else T.Carteira = S("CARTEIRA_IMPRESSAO");
    } else {
        // Without a print wallet, bank 399 chooses by registration alone, and bank 422 has a fixed
        // code only under METODO_H.
        if (banco == "453") T.Carteira = "CS-46";
        else if (banco == "422" && Metodo_Faturamento == "METODO_H") T.Carteira = "02";
        else if (banco == "399") T.Carteira = registrada ? "CSB" : "CNR";
        else if (banco == "741") T.Carteira = "19";
        else T.Carteira = S("CARTEIRA");
    }
    // 17.
    T.ValorDocumento = N("VALOR");
    // 18. and 19.
    if (OpcaoValor != 2) {
        // With value option 2 this whole block is skipped, so the title carries no discount,
        // rebate or daily interest of its own on top of the updated value.
        if (Metodo_Faturamento != "METODO_C" && Metodo_Faturamento != "METODO_H" && Metodo_Faturamento != "METODO_E") {
            T.DataDesconto = F("DATA_DESCONTO")->IsNull() ? TDateTime(0) : F("DATA_DESCONTO")->AsDateTime();
            T.ValorDesconto = N("VALOR_DESCONTO");
        } else {
            // Under METODO_C, METODO_H and METODO_E the same VALOR_DESCONTO column counts as a
            // rebate, not a discount, and only METODO_E gives it a date.
            T.ValorAbatimento = N("VALOR_DESCONTO");
            if (Metodo_Faturamento == "METODO_E") T.DataAbatimento = F("DATA_DESCONTO")->IsNull() ? TDateTime(0) : F("DATA_DESCONTO")->AsDateTime();
        }
        // METODO_C reads MORA_DIARIA as a percentage: 1000 at 0.2 gives 2.00 per day. The other
        // methods take the column as the amount itself.
        T.ValorMoraJuros = Calculo_Mora != "METODO_C" ? N("MORA_DIARIA") : N("VALOR") * N("MORA_DIARIA") / 100;
    }
    // 20.
    MontaInstrucoes(T, OpcaoValor, Direta);
    // 21.
    T.Sacado.Nome = S("NOME_CLIENTE");
    if (S("TIPO_INSCRICAO") == "F") {
        // A person's document is used as stored; a company's goes through Numero14Digitos.
        T.Sacado.TipoInscricao = tiPessoaFisica;
        T.Sacado.NumeroCPFCGC = S("CNPJ_CLIENTE");
    } else {
        T.Sacado.TipoInscricao = tiPessoaJuridica;
        T.Sacado.NumeroCPFCGC = Numero14Digitos(S("CNPJ_CLIENTE"));
    }
    T.Sacado.Endereco.Rua = S("ENDERECO");
    T.Sacado.Endereco.CEP = S("CEP");
    T.Sacado.Endereco.Bairro = S("BAIRRO");
    T.Sacado.Endereco.Cidade = S("CIDADE");
    T.Sacado.Endereco.Estado = S("UF");
    // 22.
    const bool descontaAbatimento =
        !Q_Parametros->IsEmpty() && Q_Parametros->FieldByName("DESCONTO_ABATIMENTO_BOLETO")->AsInteger() == 1;
    // Needs MontaInstrucoes to have run for this title, because that sets
    // ObservacaoValorAbatimento. The rebate shows either through the observation or through this
    // field, not both.
    T.DescontoAbatimento = !descontaAbatimento || ObservacaoValorAbatimento ? 0 : N("DESCONTO_ABATIMENTO");
    // 23.
    if (temCorrespondente || N("IMPRIME_SACADOR_AVALISTA") == 1) {
        // A title with a correspondent bank names the guarantor even when the print option is off.
        T.SacadoAvalista.Nome = S("SACADOR_AVALISTA");
        T.SacadoAvalista.NumeroCPFCGC = DocumentoAvalista(S("SACADOR_AVALISTA_CNPJ"));
    }
    // 24.
    T.ImprimeComprovanteEntrega =
        !Q_ParametrosFinanceiro->IsEmpty() && Q_ParametrosFinanceiro->FieldByName("IMPRIME_COMPROVANTE_ENTREGA")->AsInteger() == 1
            ? aSim
            : aNao;
    // 25. the bar code and typed line: a number, value or date the bank's code cannot hold is
    // refused here, never printed cut
    ConfereCamposBanco(T);
    // Runs only after ConfereCamposBanco has accepted the fields, and any field that goes into the
    // code has to be filled above this call.
    T.CodigoBarra();
    // 26.
    TEmissaoQrCode& e = T.EmissaoQrCode;
    // Only the value "1" asks for a QR code. A null or a missing parameter row comes here as empty
    // text and ends the filling with a finished title.
    if (pc("QR_CODE_GERAR") != "1") {
        e.Gerar = 0;
        return true;
    }
    e.Gerar = 1;
    e.ChavePIX = pc("QR_CODE_CHAVE_PIX");
    e.RecebedorNome = T.Cedente.Nome;
    e.RecebedorCEP = T.Cedente.Endereco.CEP.str();
    e.RecebedorCidade = T.Cedente.Endereco.Cidade;
    e.RecebedorUF = T.Cedente.Endereco.Estado.str();
    // The payee's address is filled only in steps 12 and 13, so for most titles these parts can
    // still be empty. The issuing row then supplies them, each one on its own.
    if (!Direta) {
        if (e.RecebedorCEP.empty()) e.RecebedorCEP = S("CEP_CEDENTE");
        if (e.RecebedorCidade.empty()) e.RecebedorCidade = S("CIDADE_CEDENTE");
        if (e.RecebedorUF.empty()) e.RecebedorUF = S("UF_CEDENTE");
    }
    e.Ambiente = 1;
    e.TimeOut = 90000;
    e.CodigoBanco = N("CODIGO_BANCO");
    e.ClientID = pc("QR_CODE_CLIENT_ID");
    e.ClientSecret = pc("QR_CODE_CLIENT_SECRET");
    e.ArqChavePrivada = pc("QR_CODE_CAMINHO_ARQ_KEY");
    e.ArqCertificado = pc("QR_CODE_CAMINHO_CERTIFICADO");
    e.CompradorDocumento = T.Sacado.NumeroCPFCGC;
    e.CompradorNome = T.Sacado.Nome;
    e.Vencimento = T.DataVencimento;
    e.DiasPagarAposVenc = 0;
    e.ValorOriginal = T.ValorDocumento;
    // The charge carries the original value alone, with no rebate, fine, interest or discount, and
    // the payer may not change the amount.
    e.ValorAbatimento = 0;
    e.MultaModaliade = e.JurosModaliade = e.DescontoModaliade = 0;
    e.MultaValorPerc = e.JurosValorPerc = e.DescontoValorPerc = 0;
    e.AlterarValor = false;
    if (Direta) return true;  // the direct print creates no location
    // Whole days left, with the part of a day cut off: from noon on the 7th to midnight at the
    // start of the 10th is 2.5, which counts as 2.
    const double dias = std::trunc(T.DataVencimento - DataHoraServidor());
    // Days turned into seconds plus two more days of margin: 2 days give 172800 + 172800 = 345600.
    e.TempoExpiracao = int(dias * 86400 + 172800);
    // The identifiers already stored with the title go along, so GerarLocationPix receives them
    // together with the rest of the data.
    e.TXID = S("QR_CODE_ID_TX");
    e.idLocation = S("QR_CODE_ID_LOCATION");
    e.Location = S("QR_CODE_LOCATION");
    TQrCodePIX& r = GerarLocationPix(T);
    // Both the code and the location identifier must come back; one without the other counts as a
    // failure.
    if (Trim(r.QrCode).empty() || Trim(r.idLocation).empty()) {
        FalhaPix = true;
    } else {
        // Copied into a member, so the result no longer depends on the reference returned, nor on
        // the layout that the next title replaces.
        PixGerado = r;
        ChavePixGerada = e.ChavePIX;
    }
    // A PIX failure does not stop the title: the result is still true, and the caller has to look
    // at FalhaPix to learn of it.
    return true;
}
