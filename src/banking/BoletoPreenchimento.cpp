/*
 * Fills the report layout of a bank title and turns it into a preview, a print, a PDF or a page
 * image. LayoutPreenchido picks the layout by bank code and registration, and a Preenchedor writes
 * the title into it in one Executa run. Executa first settles the texts the bands share in w_
 * (agency, our-number, portfolio, instructions) and then writes the bands, whose labels carry the
 * same names apart from a suffix. The output members of TBoletoTitulo work on a freshly filled
 * layout that is freed when they return. The page images use the general layout whatever the bank.
 */
#include "src/banking/BoletoPreenchimento.h"

#include <cmath>
#include <filesystem>
#include <map>

#include "platform/os/Folders.h"
#include "platform/print/PageImage.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Printers.h"
#include "src/banking/BoletoBancos.h"
#include "src/banking/BoletoRotinas.h"
#include "src/banking/UQrCode.h"
#include "src/core/U_Preview.h"

namespace vs::banking {

namespace {

// Selects the layout being filled. Many bank rules below hold for some layouts only, so they test
// this together with the bank code.
enum class Tipo { Geral, B021, B104, SemRegistro };

// The working values of one filling.
struct Trabalho {
    // These texts are settled once, before any band is written, so that the bands of one boleto
    // agree.
    std::string agencia, nossoNumero, carteira, especie, usoBanco, cip;
    std::vector<std::string> instrucoes;
};

std::string Data(TDateTime d) { return FormatDateTime("dd/mm/yyyy", d); }
std::string Valor(double v) { return FormatFloat("#,##0.00", v); }
std::string Moeda(double v) { return FormatFloat("R$ #,##0.00", v); }

// Carries the pixels over unchanged, so both bar code and QR images reach the report as PNG bytes.
TBytes Png(const TBoletoImagem& i) {
    vs::print::TPageImage p;
    p.Width = i.Width, p.Height = i.Height, p.Pixels = i.Pixels;
    return vs::print::EncodePng(p, true);
}

// The logo of each bank that has one on the general layout.
const std::map<std::string, std::string>& LogosGeral() {
    // Built on the first call and shared afterwards. The values are keys handed to the layout's
    // Logo lookup, not texts for printing.
    static const std::map<std::string, std::string> m = {
        {"399", "HSBC"}, {"356", "Real"}, {"748", "Sicredi"}, {"341", "Itau"}, {"653", "Voiter"}, {"033", "Santander"},
        {"246", "ABC"}, {"756", "Sicoob"}, {"707", "Daycoval"}, {"224", "Fibra"}, {"212", "Original"}, {"643", "Pine"},
        {"329", "QI"}, {"604", "Industrial"}, {"457", "UY3"}, {"094", "Finaxis"}, {"274", "BMP"}, {"133", "Cresol"},
        {"336", "C6Bank"}};
    return m;
}

// Writes one title into one layout. An object serves a single Executa, because Instrucoes appends
// to w_.instrucoes and a second run would repeat lines.
class Preenchedor {
public:
    Preenchedor(TBoletoTitulo& t, TBoletoLayout& l, Tipo k) : t_(t), l_(l), k_(k) {
        // Bank codes are compared as text throughout, so leading zeros count: "033" matches and
        // "33" does not.
        banco_ = t.Cedente.ContaBancaria.Banco.Codigo();
        corresp_ = t.Cedente.ContaBancaria.BancoCorrespondente;
    }

    // The order matters: the shared values in w_ must be complete before Entrega and Banda read
    // them.
    void Executa() {
        const auto& conta = t_.Cedente.ContaBancaria;
        // 1-2
        w_.agencia = conta.CodigoAgencia + "/" + t_.Cedente.CodigoCedente;
        // An unregistered title of bank 399 has rules of its own, here and again in Banda.
        bool semRegistro399 = banco_ == "399" && t_.CobrancaRegistrada == 0;
        // For this bank the field shows the assignor code alone, without the "agency/" prefix, on
        // the general layout or when the title is unregistered.
        if (banco_ == "399" && (k_ == Tipo::Geral || semRegistro399)) w_.agencia = t_.Cedente.CodigoCedente;
        // The blank test comes first so that StrToFloat does not get an empty text. Zero is
        // refused too, so "000" stops the filling before any label is touched.
        if (Trim(t_.NossoNumero).empty() || StrToFloat(t_.NossoNumero) == 0)
            throw Exception("Nosso Número em branco ou Inválido (" + t_.NossoNumero + ")!");
        w_.nossoNumero = t_.NossoNumero;
        // The check digit follows a hyphen, so number 123 with digit 7 prints as 123-7. It is left
        // out when the account does not ask for it, and for an unregistered 399 title on its own
        // layout.
        if (conta.ImprimirDigitoBoleto == 1 && !(k_ == Tipo::SemRegistro && semRegistro399))
            w_.nossoNumero += "-" + t_.CalcularDigitoNossoNumero();
        // 3-4
        w_.carteira = t_.Carteira;
        w_.cip = conta.CIP;
        // Nothing else in this class gives especie and usoBanco a value, so this call has to come
        // before the bands. It also comes after agency, our-number and portfolio have their
        // starting texts, since it takes those as well.
        FormatarBoletoBanco(t_, w_.agencia, w_.nossoNumero, w_.carteira, w_.especie, w_.usoBanco);
        // 5
        Instrucoes();
        // 6
        l_.QuickRep1->SetReportTitle(k_ == Tipo::SemRegistro
                                         ? "Cobrança - " + t_.NumeroDocumento + " - " + conta.Banco.Nome() + " - Sacado: " + t_.Sacado.Nome
                                         : " Cobrança - " + t_.NumeroDocumento + "  " + conta.Banco.Nome() + " - Sacado: " + t_.Sacado.Nome);
        // 7
        bool entrega = t_.ImprimeComprovanteEntrega == aSim;
        // The band is switched both ways, and its labels are filled only when it will print.
        l_.QRBandComprovanteEntrega->SetEnabled(entrega);
        if (entrega) Entrega();
        // 8
        Banda(l_.QRSubDetail1, "");
        bool registro = t_.ImprimeFichaRegistro == tSim;
        l_.QRFichaRegistro->SetEnabled(registro);
        // The suffix passed here ends the label names of the band: none for QRSubDetail1, "2" for
        // the registration slip and "3" for bandDetalhe.
        if (registro) Banda(l_.QRFichaRegistro, "2");
        // 9
        Banda(l_.bandDetalhe, "3");
        TBoletoCodBar cb = t_.CodigoBarra();
        // These are fetched directly, without the presence test Poe makes, so every layout that
        // comes through here must have both names.
        l_.L("txtLinhaDigitavel3")->SetCaption(cb.LinhaDigitavel());
        l_.I("imgCodigoBarras3")->SetPicture(Png(cb.Imagem()));
        // This layout repeats the digitable line in a fourth label, outside the suffixes that
        // Banda writes.
        if (k_ == Tipo::B104) l_.L("txtLinhaDigitavel4")->SetCaption(cb.LinhaDigitavel());
        if (k_ == Tipo::B021)
            for (const char* n : {"txtChaveASBACE1", "txtChaveASBACE2", "txtChaveASBACE3"})
                l_.L(n)->SetCaption("CHAVE ASBACE: " + t_.ChaveASBACE);
        if (k_ == Tipo::SemRegistro)
            for (const char* n : {"txtParcela", "txtParcela2", "txtParcela3"}) l_.L(n)->SetCaption(t_.Parcela);
    }

private:
    // The layouts do not all have the same labels. A null result means this one lacks the name,
    // and callers must test for it.
    TReportLabel* Campo(const std::string& n) { return l_.Tem(n) ? l_.L(n) : nullptr; }
    // A missing label is skipped silently, which lets one Banda serve four layouts. A misspelt
    // name is skipped just as silently, so check new names against the layouts.
    void Poe(const std::string& n, const std::string& v) {
        if (TReportLabel* c = Campo(n)) c->SetCaption(v);
    }

    // Joins the sentences generated from the title's amounts with the title's own instructions and
    // the notes for correspondent 320. A zero amount or date counts as not given.
    void Instrucoes() {
        std::vector<std::string> geradas;
        if (t_.GeraObsevacaoPadraoVariaveis == 1) {
            if (t_.DataProtesto != 0) geradas.push_back("Protestar em " + Data(t_.DataProtesto));
            // A rebate without a date of its own runs until the due date, while a discount without
            // one is printed with no deadline at all.
            if (t_.ValorAbatimento != 0)
                geradas.push_back("Conceder abatimento de " + Moeda(t_.ValorAbatimento) + " para pagamento até " +
                                  Data(t_.DataAbatimento != 0 ? t_.DataAbatimento : t_.DataVencimento));
            if (t_.ValorDesconto != 0)
                geradas.push_back(t_.DataDesconto != 0 ? "Conceder desconto de " + Moeda(t_.ValorDesconto) +
                                                             " para pagamento até " + Data(t_.DataDesconto)
                                                       : "Conceder desconto de " + Moeda(t_.ValorDesconto));
            if (t_.ValorMoraJuros != 0)
                geradas.push_back(t_.DataMoraJuros != 0 ? "Cobrar juros de " + Moeda(t_.ValorMoraJuros) +
                                                              " por dia de atraso para pagamento a partir de " +
                                                              Data(t_.DataMoraJuros)
                                                        : "Cobrar juros de " + Moeda(t_.ValorMoraJuros) + " por dia de atraso");
        }
        // Bank 329 prints the title's own instructions ahead of the generated ones on these two
        // layouts; elsewhere the generated ones lead.
        bool antes = banco_ == "329" && (k_ == Tipo::Geral || k_ == Tipo::SemRegistro);
        if (antes) w_.instrucoes = t_.Instrucoes;
        w_.instrucoes.insert(w_.instrucoes.end(), geradas.begin(), geradas.end());
        if (!antes) w_.instrucoes.insert(w_.instrucoes.end(), t_.Instrucoes.begin(), t_.Instrucoes.end());
        // With this correspondent the assignor is identified at the end of the instructions. The
        // unregistered layout gets the identification without the fiduciary sentence, and layout
        // 021 gets neither.
        if (corresp_ == "320" && k_ != Tipo::B021) {
            const auto& e = t_.Cedente.Endereco;
            if (k_ != Tipo::SemRegistro)
                w_.instrucoes.push_back("Titulo cedido fiduciariamente, não pagar diretamente a " + t_.Cedente.RazaoSocial);
            w_.instrucoes.push_back(t_.Cedente.RazaoSocial + " CNPJ: " + t_.Cedente.NumeroCPFCGC);
            w_.instrucoes.push_back(e.Rua + ", " + e.Numero + " - " + e.CEP.str() + " " + e.Bairro + " " + e.Cidade + " " +
                                    e.Estado.str());
        }
    }

    // C.1: the bank box of a band; returns the text the place-of-payment caption names.
    std::string CaixaBanco(TReportBand* band, const std::string& nomeLabel, const std::string& sufixo) {
        // Hiding all logos first leaves visible only the one chosen below, whatever the design
        // shows.
        for (TReportImage* i : l_.Logos(band)) i->SetVisible(false);
        TReportLabel* nome = Campo(nomeLabel);
        std::string nomeBanco = t_.Cedente.ContaBancaria.Banco.Nome();
        if (nome) nome->SetCaption(nomeBanco);
        auto mostra = [&](const std::string& chave) {
            if (TReportImage* i = l_.Logo(band, chave)) i->SetVisible(true);
        };
        if (k_ == Tipo::B104) {
            if (banco_ == "104") {
                mostra("CAIXA");
                // The logo takes the place of the written name, yet the name is still returned for
                // the place-of-payment caption.
                if (nome) nome->SetCaption("");
            } else if (nome) TBoletoLayout::FontePx(nome, 13);
            return nomeBanco;
        }
        if (k_ == Tipo::B021) {
            mostra("Banestes");
            return nomeBanco;
        }
        if (k_ == Tipo::SemRegistro) {
            // On this layout a logo does not replace the name: both stay. Banks without a logo
            // here get a name size fitted to the bank instead.
            if (banco_ == "399") mostra("HSBC");
            else if (banco_ == "356") mostra("Real");
            else if (nome) {
                int pt = banco_ == "033" ? 15 : banco_ == "004" ? 8 : 10;
                nome->Font()->SetSize(pt);
                // Bank 594 is bold only in band "3", while bank 748 is bold in each band.
                if (banco_ == "748" || (banco_ == "594" && sufixo == "3")) nome->Font()->SetStyle(TFontStyles{fsBold});
            }
            return nomeBanco;
        }
        auto it = LogosGeral().find(banco_);
        if (it != LogosGeral().end()) {
            mostra(it->second);
            // The logo makes the written name redundant, except for banks 399 and 356, which keep
            // it beside the logo.
            if (banco_ != "399" && banco_ != "356" && nome) nome->SetCaption("");
        } else if (banco_ == "594") {
            if (nome) {
                nome->SetCaption("ASA");
                nome->Font()->SetSize(19);
                // The bands place this label at different heights, so the larger text needs its
                // own top in each. The empty suffix gets 4, "2" gets 1, and the delivery slip and
                // "3" get 5.
                nome->SetTop(sufixo == "Entrega" ? 5 : sufixo.empty() ? 4 : sufixo == "2" ? 1 : 5);
            }
            // The short name is returned as well, so the place-of-payment caption agrees with the
            // box.
            return "ASA";
        } else if (nome) {
            nome->Font()->SetSize(banco_ == "004" ? 8 : 10);
        }
        return nomeBanco;
    }

    // The tests run from the special to the general. Layout 104 wins over any bank rule, and the
    // last line names the bank that CaixaBanco returned.
    std::string LocalPagamentoCaption(const std::string& nomeMostrado) {
        if (k_ == Tipo::B104) return "Local de Pagamento";
        if (banco_ == "341") return "Local de Pagamento (ATÉ O VENCIMENTO PAGUE PREFERENCIALMENTE NO ITAU)";
        if (banco_ == "399") return "Local de Pagamento (Pagar preferencialmente em agência do HSBC)";
        if (banco_ == "409") return "Local de Pagamento:   Até o vencimento pagável em qualquer Banco.";
        if (banco_ == "001" || banco_ == "329" || (banco_ == "237" && (corresp_ == "229" || corresp_ == "707")))
            return "Local de Pagamento";
        return "Local de Pagamento (Pagável preferencialmente em qualquer Agência " + nomeMostrado + ")";
    }

    // The general and unregistered layouts print fixed texts for some banks. For 237 the suffix
    // depends on the correspondent: 229 gives 237-2 and 707 gives 237-4, while any other falls
    // through to the bank's own digit.
    std::string CodigoBancoTexto() {
        const auto& b = t_.Cedente.ContaBancaria.Banco;
        if (k_ == Tipo::Geral || k_ == Tipo::SemRegistro) {
            if (banco_ == "237" && corresp_ == "229") return "237-2";
            if (banco_ == "094") return "094-1";
            if (banco_ == "748") return "748-X";
            if (banco_ == "237" && corresp_ == "707") return "237-4";
            if (banco_ == "329") return "329-8";
        }
        return b.Codigo() + "-" + b.Digito();
    }

    std::string NomeCedente(const std::string& sufixo) {
        std::string n = UpperCase(t_.Cedente.Nome);
        // On layout 021 only band "2" takes the additions to the name; its other two bands keep
        // the plain name.
        bool todos = k_ == Tipo::Geral || k_ == Tipo::B104 || (k_ == Tipo::B021 && sufixo == "2");
        // This test precedes the delivery slip's return, so the slip also names this correspondent
        // on every layout.
        if (corresp_ == "707" && (todos || k_ == Tipo::SemRegistro || sufixo == "Entrega")) return n + " / BANCO DAYCOVAL S.A";
        if (sufixo == "Entrega") return n;
        // The tax number is added for correspondent 637 where the additions apply, and on the
        // unregistered layout. An empty number adds nothing, not even the "CNPJ:" prefix.
        bool cnpj = (corresp_ == "637" && todos) || (k_ == Tipo::SemRegistro && corresp_ != "707");
        if (cnpj && !t_.Cedente.NumeroCPFCGC.empty()) return n + "      CNPJ: " + t_.Cedente.NumeroCPFCGC;
        return n;
    }

    std::string LocalPagamento() {
        // Bank 409 keeps the typed letter case except on layouts 104 and 021; the others print in
        // capitals.
        return banco_ == "409" && k_ != Tipo::B104 && k_ != Tipo::B021 ? t_.LocalPagamento : UpperCase(t_.LocalPagamento);
    }

    // The delivery slip has fewer fields than the other bands, so it has a routine of its own.
    // CaixaBanco runs first because its result goes into the caption.
    void Entrega() {
        std::string mostrado = CaixaBanco(l_.QRBandComprovanteEntrega, "txtNomeBancoEntrega", "Entrega");
        if (k_ != Tipo::B021) Poe("lblLocalPagamentoEntrega", LocalPagamentoCaption(mostrado));
        Poe("txtCodigoBancoEntrega", CodigoBancoTexto());
        Poe("txtLocalPagamentoEntrega", LocalPagamento());
        Poe("txtDataVencimentoEntrega", Data(t_.DataVencimento));
        Poe("txtNomeCedenteEntrega", NomeCedente("Entrega"));
        Poe("txtAgenciaCodigoCedenteEntrega", w_.agencia);
        Poe("txtNumeroDocumentoEntrega", t_.NumeroDocumento);
        Poe("txtDataProcessamentoEntrega", Data(Date()));
        Poe("txtNossoNumeroEntrega", w_.nossoNumero);
        Poe("txtEspecieMoedaEntrega", banco_ == "399" ? "REAL" : "R$");
        Poe("txtValorDocumentoEntrega", Valor(t_.ValorDocumento));
        Poe("txtSacadoNomeEntrega", UpperCase(t_.Sacado.Nome));
    }

    // Writes one band, s being the suffix of its label names. General values go in first and bank
    // exceptions overwrite them further down, so a new field belongs above the exceptions that may
    // blank it.
    void Banda(TReportBand* band, const std::string& s) {
        const auto& conta = t_.Cedente.ContaBancaria;
        std::string mostrado = CaixaBanco(band, "txtNomeBanco" + s, s);
        if (k_ != Tipo::B021) Poe("lblLocalPagamento" + s, LocalPagamentoCaption(mostrado));
        Poe("txtCodigoBanco" + s, CodigoBancoTexto());
        Poe("txtLocalPagamento" + s, LocalPagamento());
        // The size is set on each filling: 5 for bank 001 outside layout 021, otherwise 6.
        if (TReportLabel* lp = Campo("txtLocalPagamento" + s))
            lp->Font()->SetSize(k_ == Tipo::B021 ? 6 : banco_ == "001" ? 5 : 6);
        Poe("txtDataVencimento" + s, Data(t_.DataVencimento));
        Poe("txtNomeCedente" + s, NomeCedente(s));
        EnderecoCedente(s);
        Poe("txtAgenciaCodigoCedente" + s, w_.agencia);
        // The flag decides whom the instructions heading holds responsible: the drawer/guarantor
        // for "S", the beneficiary otherwise. The unregistered layout keeps the heading of its
        // design.
        bool resp = conta.BoletoResponsabilidade == "S";
        if (k_ == Tipo::B104)
            Poe("lblInstrucoes" + s, resp ? (s == "2" ? "Instruções (Texto de Responsabilidade do Sacador/Avalista.)"
                                                      : "Instruções (Texto de Responsabilidade do Sacador/Avalista)")
                                          : "Instruções (Texto de Responsabilidade do Beneficiário)");
        else if (k_ != Tipo::SemRegistro)
            Poe("lblInstrucoes" + s, resp ? "Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade do Sacador/Avalista.)"
                                          : "Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade do beneficiário.)");
        Poe("txtDataDocumento" + s, Data(t_.DataDocumento));
        Poe("txtNumeroDocumento" + s, t_.NumeroDocumento);
        // Band "2" spells this label differently, and Poe would silently skip the usual spelling.
        Poe(s == "2" ? "txtCip2" : "txtCIP" + s, w_.cip);
        Poe("txtEspecieDocumento" + s, banco_ == "399" && k_ != Tipo::B104 && k_ != Tipo::B021 ? "PD" : w_.especie);
        Poe("txtAceite" + s, t_.AceiteDocumento == adSim ? "S" : "N");
        // The processing date is the day of filling, not a date stored in the title, so a reprint
        // shows a new one.
        Poe("txtDataProcessamento" + s, Data(Date()));
        Poe("txtNossoNumero" + s, w_.nossoNumero);
        Poe("txtUsoBanco" + s, w_.usoBanco);
        std::string carteira = w_.carteira;
        // The replacement is made on a local copy. Changing w_.carteira would hide "101" from the
        // bands that follow.
        if (banco_ == "033" && carteira == "101" && (k_ == Tipo::Geral || k_ == Tipo::SemRegistro)) carteira = "RCR";
        Poe("txtCarteira" + s, carteira);
        Poe("txtEspecieMoeda" + s, banco_ == "399" && k_ != Tipo::B104 && k_ != Tipo::B021 ? "REAL" : "R$");
        Poe("txtQuantidadeMoeda" + s, "");
        Poe("txtValorMoeda" + s, "");
        Poe("txtValorDocumento" + s, Valor(t_.ValorDocumento));
        // The memo is fetched without a presence test and is passed on to QrPix, so each band
        // handled here needs one.
        TBoletoMemo* memo = l_.M("txtInstrucoes" + s);
        memo->Lines = w_.instrucoes;
        // Optional amounts stay blank unless they are above zero, which leaves the box free
        // instead of printing 0,00.
        Poe("txtValorDescontoAbatimento" + s, t_.DescontoAbatimento > 0 ? Valor(t_.DescontoAbatimento) : "");
        Poe("txtValorDescontoAbatimentoB" + s, "");
        Poe("txtValorMoraMulta" + s, "");
        Poe("txtValorMoraMultaB" + s, t_.ValorOutrosCreditos > 0 ? Valor(t_.ValorOutrosCreditos) : "");
        Poe("txtValorCobrado" + s, t_.ValorCobrado > 0 ? Valor(t_.ValorCobrado) : "");
        Poe("txtSacadoNome" + s, UpperCase(t_.Sacado.Nome));
        const auto& sa = t_.Sacado;
        // The leading "!" aligns the digits to the right, so a number that lost a leading zero
        // keeps its grouping: 1234567890 prints as " 12.345.678-90". Any other registration type
        // prints unmasked.
        Poe("txtSacadoCPFCGC" + s, sa.TipoInscricao == tiPessoaFisica ? "CPF: " + AplicaMascara("!000\\.000\\.000\\-00;0; ", sa.NumeroCPFCGC)
                                   : sa.TipoInscricao == tiPessoaJuridica
                                       ? "CNPJ: " + AplicaMascara("!00\\.000\\.000\\/0000\\-00;0; ", sa.NumeroCPFCGC)
                                       : sa.NumeroCPFCGC);
        const auto& e = sa.Endereco;
        Poe("txtSacadoRuaNumeroComplemento" + s, UpperCase(e.Rua + ", " + e.Numero + "   " + e.Complemento));
        Poe("txtSacadoCEPBairroCidadeEstado" + s,
            UpperCase(AplicaMascara("00000-000;0; ", e.CEP.str()) + "    " + e.Bairro + "    " + e.Cidade + "    " + e.Estado.str()));
        Poe("txtCodigoBaixa" + s, banco_ == "399" && t_.CobrancaRegistrada == 0 ? "" : w_.nossoNumero);
        // This has to follow the general writes above, which have already filled these three
        // labels.
        if (k_ == Tipo::SemRegistro && banco_ == "399" && t_.CobrancaRegistrada == 0) {
            Poe("txtAceite" + s, "");
            Poe("txtEspecieDocumento" + s, "");
            Poe("txtDataProcessamento" + s, "");
        }
        // Unregistered titles of bank 341 on the general layout lose these values and two
        // captions. It too must come after the writes it undoes.
        if (banco_ == "341" && t_.CobrancaRegistrada == 0 && k_ == Tipo::Geral)
            for (const char* n : {"txtCarteira", "txtValorDescontoAbatimento", "txtValorCobrado", "txtValorMoraMultaB",
                                  "lblOutrasDeducoes", "lblOutrosAcrescimos"})
                Poe(n + s, "");
        // Band "2" is left out of the guarantor fields. Elsewhere a missing guarantor blanks the
        // caption too, so no heading stands over an empty line.
        if (s != "2") {
            bool avalista = !t_.SacadoAvalista.Nome.empty();
            Poe("lblSacadoAvalista" + s, avalista ? "Sacador / Avalista " : "");
            Poe("txtSacadoAvalistaNome" + s, avalista ? UpperCase(t_.SacadoAvalista.Nome) : "");
            Poe("txtSacadoAvalistaCPFCGC" + s,
                avalista ? "CNPJ: " + AplicaMascara("!00\\.000\\.000\\/0000\\-00;0; ", t_.SacadoAvalista.NumeroCPFCGC) : "");
        }
        // LinhaRecibo fetches its labels without a presence test, so it runs only for the first
        // band of these two layouts.
        if (s.empty() && (k_ == Tipo::Geral || k_ == Tipo::B021)) LinhaRecibo();
        if (k_ == Tipo::SemRegistro && s.empty()) {
            Poe("txtCedenteRuaNumeroComplementoBairro", t_.Cedente.Endereco.Rua);
            Poe("txtCedenteCEPEstado", t_.Cedente.Endereco.Complemento);
        }
        QrPix(s, memo);
    }

    // Shows or hides the assignor's address and moves the name to suit. A layout without the
    // address or name label keeps its designed positions.
    void EnderecoCedente(const std::string& s) {
        TReportLabel* end = Campo("txtEnderecoCedente" + s);
        TReportLabel* nome = Campo("txtNomeCedente" + s);
        TReportLabel* rot = Campo("lblNomeCedente" + s);
        if (!end || !nome) return;
        struct Pos {
            int nt, nl, et, ct, snt, snl, sct;
        };
        // The first four numbers serve the version with an address, the last three the one
        // without. In the first band the name stands at top 61, left 48 with the address at 74;
        // without an address it moves to top 71, left 8.
        Pos p = s.empty() ? Pos{61, 48, 74, 63, 71, 8, 61} : s == "2" ? Pos{59, 48, 72, 61, 68, 8, 59} : Pos{63, 48, 76, 65, 72, 8, 61};
        // Band "3" of layout 021 goes without the address even when the assignor has one.
        bool com = !t_.Cedente.EnderecoCedente.empty() && !(k_ == Tipo::B021 && s == "3");
        end->SetCaption(com ? t_.Cedente.EnderecoCedente : "");
        end->SetVisible(com);
        if (com) {
            nome->SetTop(p.nt), nome->SetLeft(p.nl), end->SetTop(p.et);
            if (rot) rot->SetTop(p.ct);
        } else {
            nome->SetTop(p.snt), nome->SetLeft(p.snl);
            if (rot) rot->SetTop(p.sct);
        }
    }

    // The receipt shows either the digitable line with "Recibo Pagador" or the designed
    // lblReciboSacado, never both, according to the assignor's setting.
    void LinhaRecibo() {
        TReportLabel* linha = l_.L("txtLinhaDigitavel");
        bool mostra = t_.Cedente.LinhaDigitavelRecibPagador == "1";
        linha->SetCaption(mostra ? t_.CodigoBarra().LinhaDigitavel() : "");
        linha->SetVisible(mostra);
        l_.L("lblReciboSacado")->SetVisible(!mostra);
        TReportLabel* pagador = l_.L("lblReciboPagador");
        pagador->SetVisible(mostra);
        pagador->SetCaption(mostra ? "Recibo Pagador" : "");
    }

    void QrPix(const std::string& s, TBoletoMemo* memo) {
        TReportImage* img = l_.Tem("ImgQRCode" + s) ? l_.I("ImgQRCode" + s) : nullptr;
        // Without an image place the memo also keeps its designed width and font.
        if (!img) return;
        // The payload is the BR Code itself, in UTF-8 without a byte-order mark: a mark before
        // "000201" is refused by the payers' applications.
        if (t_.EmissaoQrCode.Gerar == 1 && !t_.QRCodePix.QrCode.empty()) {
            img->SetPicture(Png(GerarQrCodeImagem(t_.QRCodePix.QrCode, 1, 1)));
            img->SetVisible(true);
            // The instructions give up width to the QR image, 368 instead of 502, and use a
            // smaller font. The other branch restores both values.
            memo->SetWidth(368);
            memo->SetFontPx(6);
        } else {
            // Clearing the picture as well as hiding it leaves no earlier QR code in the layout.
            img->Clear();
            img->SetVisible(false);
            memo->SetWidth(502);
            memo->SetFontPx(7);
        }
    }

    // Both are references, so title and layout must outlive the filler; the functions below use it
    // only as a temporary.
    TBoletoTitulo& t_;
    TBoletoLayout& l_;
    Tipo k_;
    std::string banco_, corresp_;
    Trabalho w_;
};

}  // namespace

void PreencherBoleto(TBoletoTitulo& T, TBoleto& L) { Preenchedor(T, L, Tipo::Geral).Executa(); }
void PreencherBoleto021(TBoletoTitulo& T, TBoleto021& L) { Preenchedor(T, L, Tipo::B021).Executa(); }
void PreencherBoleto104(TBoletoTitulo& T, TBoleto104& L) { Preenchedor(T, L, Tipo::B104).Executa(); }
void PreencherBoletoSemRegistro(TBoletoTitulo& T, TBoletoSemRegistro& L) { Preenchedor(T, L, Tipo::SemRegistro).Executa(); }

// Builds a general layout and hands its ownership to the caller.
std::unique_ptr<TBoletoLayout, TComponentFree> LayoutGeralPreenchido(TBoletoTitulo& T) {
    auto* l = Create<TBoleto>(nullptr);
    // Ownership is taken before the filling, because Executa throws on an invalid our-number and
    // the layout would otherwise leak. The typed pointer is kept because the filler needs the
    // concrete class.
    std::unique_ptr<TBoletoLayout, TComponentFree> r(l);
    PreencherBoleto(T, *l);
    return r;
}

std::unique_ptr<TBoletoLayout, TComponentFree> LayoutPreenchido(TBoletoTitulo& T) {
    std::string b = T.Cedente.ContaBancaria.Banco.Codigo();
    // Only unregistered titles of bank 399 take this layout; registered ones fall through to the
    // general one.
    if (b == "399" && T.CobrancaRegistrada == 0) {
        auto* l = Create<TBoletoSemRegistro>(nullptr);
        std::unique_ptr<TBoletoLayout, TComponentFree> r(l);
        PreencherBoletoSemRegistro(T, *l);
        return r;
    }
    if (b == "104") {
        auto* l = Create<TBoleto104>(nullptr);
        std::unique_ptr<TBoletoLayout, TComponentFree> r(l);
        PreencherBoleto104(T, *l);
        return r;
    }
    if (b == "021") {
        auto* l = Create<TBoleto021>(nullptr);
        std::unique_ptr<TBoletoLayout, TComponentFree> r(l);
        PreencherBoleto021(T, *l);
        return r;
    }
    return LayoutGeralPreenchido(T);
}

std::string NomeArquivoPDF(const TBoletoTitulo& T, const std::string& Pasta, TDateTime Momento) {
    std::string digitos;
    // Keeping only the digits drops the separators, which could not stand in a file name. A
    // day/month/year date of 05/03/2024 at 14:07:09 gives 05032024140709.
    for (char c : DateToStr(Momento) + " " + FormatDateTime("hh:nn:ss", Momento))
        if (c >= '0' && c <= '9') digitos += c;
    // Pasta is joined as it stands, so it must already end in a separator, as GerarPDF makes sure.
    std::string base = Pasta + "Tit" + T.NossoNumero + T.NumeroDocumento + digitos;
    // Two boletos of the same title in one second must not overwrite each other.
    std::string nome = base + ".pdf";
    for (int n = 2; std::filesystem::exists(nome); ++n) nome = base + "-" + std::to_string(n) + ".pdf";
    return nome;
}

void SelecionaImpressoraPDF(TBandReport& Report) {
    for (const std::string& p : vs::ui::Printers())
        if (UpperCase(p).find("PDF") != std::string::npos) {
            // The name is set only when it differs, so a report already on that printer is left
            // alone.
            if (Report.PrinterName() != p) Report.SetPrinterName(p);
            return;
        }
}

}  // namespace vs::banking

using namespace vs::banking;

void TBoletoTitulo::Visualizar() {
    auto l = LayoutPreenchido(*this);
    // The layout is freed when this function returns, so nothing may keep the report after the
    // preview call.
    ExecutaPreview(nullptr, *l->QuickRep1);
}

void TBoletoTitulo::Imprimir() {
    auto l = LayoutPreenchido(*this);
    l->QuickRep1->Print(false);
}

// Always writes the PDF and returns its path. The first letter of Operacao may add a print ("I")
// or a preview ("V"); an empty text or another letter adds nothing.
std::string TBoletoTitulo::GerarPDF(const std::string& Operacao, const std::string& OrigemGeracao,
                                    std::vector<std::string>& MensagemInstrucao) {
    std::string pasta = vs::os::TempFolder();
    if (!pasta.empty() && pasta.back() != '/') pasta += '/';
    std::string nome = NomeArquivoPDF(*this, pasta, Now());
    auto l = LayoutPreenchido(*this);
    // Returns the lines as printed, generated sentences included, not just the title's own. The
    // bands share one list, so reading the first is enough.
    MensagemInstrucao = l->M("txtInstrucoes")->Lines;
    // Unless the caller keeps the designed printer, a print after the file goes to a PDF printer.
    if (OrigemGeracao != "A") SelecionaImpressoraPDF(*l->QuickRep1);
    l->QuickRep1->ExportToPdf(nome);
    if (!Operacao.empty() && Operacao[0] == 'I') l->QuickRep1->Print(false);
    else if (!Operacao.empty() && Operacao[0] == 'V')
        ExecutaPreview(nullptr, *l->QuickRep1);
    return nome;
}

std::vector<uint8_t> TBoletoTitulo::ImagemBoleto() {
    auto l = LayoutGeralPreenchido(*this);
    // The pages are produced by Prepare, so it must come before Pages is read. Only the first page
    // becomes the image.
    l->QuickRep1->Prepare();
    vs::print::TPageImage img = vs::print::RenderPageImage(l->QuickRep1->Pages().at(0));
    return vs::print::EncodePng(img, true);
}

// Cuts the lower part out of the page that ImagemBoleto renders. The offsets are fixed pixels of
// the general layout, so moving its bands or changing the image scale means adjusting them.
std::vector<uint8_t> TBoletoTitulo::ImagemFichaCompensacao() {
    vs::print::TPageImage img = vs::print::DecodePng(ImagemBoleto());
    int W = img.Width, H = img.Height;
    return vs::print::EncodePng(img.Copy(35, 720, 762, H, W, H - 719), true);
}

// Adds the three numbers and returns the sum as text: "1", "2" and "3" give "6".
std::string TBoletoTitulo::ModuloHsbc(const std::string& Valor1, const std::string& Valor2, const std::string& Valor3) const {
    double s = StrToFloat(Valor1) + StrToFloat(Valor2) + StrToFloat(Valor3);
    return FloatToStr(s);
}
