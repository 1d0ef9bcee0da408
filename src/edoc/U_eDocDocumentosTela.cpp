// TF_eDoc: the Documentos button's boletos through the vendor's boleto service and the
// remittance type that chooses them.
#include <memory>

#include "platform/ui/Dialogs.h"
#include "src/edoc/U_ImprimeDocumento.h"
#include "src/edoc/U_LayoutNotaFiscal.h"
#include "src/edoc/U_eDoc.h"
#include "src/edoc/U_eDocCanhotosPendentes.h"
#include "src/edoc/U_eDocComprovanteEntrega.h"
#include "src/edoc/U_eDocDocumentos.h"
#include "src/edoc/U_eDocImpressaoDocumentos.h"
#include "src/edoc/U_eDocValePallet.h"
#include "src/edoc/U_eDocVoucher.h"
#include "src/edoc/U_eDoc_Impressao_Comprovantes.h"
#include "src/edoc/U_Rel_Nota_Avulsa_Certificado_Inspecao.h"

// Created on first use and owned by the form, which frees it. The callbacks capture the form, so
// they must not be called after it is gone.
TBoletosServicoEdoc* TF_eDoc::boletosServico() {
    if (!BoletosServico) {
        BoletosServico = new TBoletosServicoEdoc(this);
        BoletosServico->AbaRomaneio = [this] { return TabSheetRomaneio->TabVisible(); };
        BoletosServico->AbaNFe = [this] { return TabSheetNFe->TabVisible(); };
        // With the query closed or without rows the answer is an empty Variant, so the field is
        // not read without a current record.
        BoletosServico->NotaAtual = [this] {
            return Q_NFe->Active() && !Q_NFe->IsEmpty() ? Q_NFe->FieldByName("ID_NOTA_FISCAL")->Value() : Variant();
        };
    }
    return BoletosServico;
}

namespace {

// Remittance types the vendor's boleto service handles: the boletos go through it and its
// failure is logged, not raised.
bool boletosPeloServico(TF_eDoc& tela, const std::string& tipo) {
    // True means the type belongs to the service, not that the boletos went out: after a logged
    // failure the callers still stop here instead of also trying the issuing form.
    if (tipo != "PM" && tipo != "PA" && tipo != "PG") return false;
    try {
        tela.incluirBoletosPlugBoleto();
    } catch (const EAbort&) {
        // An abort is caught ahead of the general handler so that it reaches the caller and does
        // not become a red line in the log.
        throw;
    } catch (const std::exception& e) {
        tela.exibirLog(e.what(), clRed);
    }
    return true;
}

}  // namespace

std::string TF_eDoc::obterTipoRemessa() { return boletosServico()->TipoRemessaContaPadrao(); }

void TF_eDoc::gerarNossoNumero(const Variant& sequencial_titulo_receber) {
    boletosServico()->GeraNossoNumero(sequencial_titulo_receber);
}

void TF_eDoc::incluirBoletosPlugBoleto() {
    boletosServico()->GeraBoletosPlugBoleto(RichProgresso, [this](const std::string& t, TColor c) { exibirLog(t, c); },
                                            empresaAtual());
}

bool TF_eDoc::verificaSelecaoAutorizada(TQuery* sel) { return edoc_comum::VerificaSelecaoAutorizada(sel); }

// Enviar, SomenteLinhaDigitavel and SomenteGerado keep their defaults, so Operacao alone separates
// sending from viewing. Without an installed form the exception goes to the caller:
// gerarBoletosNotas logs it, btnDocumentosClick lets it out.
bool TF_eDoc::gerarBoletos(int empresa, bool apenasSeNaoExistir, bool devolucao, int operacao) {
    const TBoletosEdoc& b = BoletosEdoc();
    if (!b.Gerar) throw Exception("A geração de boletos não está disponível nesta instalação.");
    TGeracaoBoletoEdoc g;
    g.Empresa = empresa;
    g.EnviaBoletoApenasSeNaoExistir = apenasSeNaoExistir;
    g.NotaDevolucao = devolucao;
    g.Operacao = operacao;
    return b.Gerar(g);
}

void TF_eDoc::BtnCertificadosClick(TObject*) {
    TQuery* sel = selecionarNFe();
    if (!verificaSelecaoAutorizada(sel)) return;
    ImprimeCertificadosSelecao(*sel);
}

void TF_eDoc::btnTermoCompromissoClick(TObject*) {
    ImprimeTermoCompromisso(*Q_ParametrosVendas, empresaAtual(), [this] { selecionarNFe(); });
}

void TF_eDoc::btnComprovanteClick(TObject*) {
    TQuery* sel = selecionarNFe();
    ImprimeComprovantesSelecao(this, sel, ComprovantesEntrega(this, sel));
}

void TF_eDoc::AtribuiPropriedadesImpressora() { AtribuiFormularioPersonalizado(this); }

// The remittance type picks the path. PM, PA and PG end with the service, SM goes on to the
// printed documents, and another type does nothing. On the SM path the key lists carry the
// selection from step to step, so they must be filled before the steps that read them.
void TF_eDoc::btnDocumentosClick(TObject*) {
    const std::string tipo = obterTipoRemessa();
    if (boletosPeloServico(*this, tipo)) return;
    if (tipo != "SM") return;
    // Kept in a variable because the same pair of controls has to be switched on again at the end.
    const bool impressa = paisModo5860() && btnDocumentosPy;
    if (impressa)
        habilitaControlesImpressao(false, false);
    else
        habilitarBotoes(false, false);
    // The destructor switches the buttons back on and empties lists 7 to 9 on each later exit,
    // early returns and exceptions included. Without it a failed print would leave the screen
    // disabled and its keys behind for the next run.
    struct Religa {
        TF_eDoc* f;
        bool impressa;
        ~Religa() {
            if (impressa)
                f->habilitaControlesImpressao(true, false);
            else
                f->habilitarBotoes(true, false);
            for (int l : {7, 8, 9}) LimpaClausulaIn(l);
        }
    } religa{this, impressa};
    if (contextoCTeAtivo() || abaMDFeAtiva()) {
        ImprimeDocumentosCTeSelecionados(this, [this] { return selecionarCTe(); },
                                         {[this](bool imprimir) { imprimeCartaFrete(imprimir); }, [this](bool i) { previewAbastecimentoViagem(i); }});
        geraNotaEntradaCartaFrete();
        return;
    }
    // Keys are added one at a time, so leftovers in the list would join this run's documents.
    LimpaClausulaIn(7);
    TQuery* sel = selecionarNFe();
    for (sel->First(); !sel->Eof(); sel->Next()) {
        // The parameter is read with the row's own company, because the selection may mix
        // companies.
        if (sel->FieldByName("ORIGEM")->AsString() == "DE" &&
            !DevolucaoEntradaGeraBoleto(sel->FieldByName("CODIGO_EMPRESA")->AsInteger()))
            continue;
        InsereClausulaIn(7, sel->FieldByName("ID_NOTA_FISCAL")->Value());
    }
    // Reads list 7 and fills lists 8 and 9, which the duplicata text and the title checks below
    // depend on.
    const TDocumentosFinanceiros docs = SeparaDocumentosFinanceiros();
    const bool devolucao = docs.Origem == "DE" && DevolucaoEntradaGeraBoleto(docs.Empresa);
    sql_impressao_duplicata = SqlImpressaoDuplicata(EscolheTextoDuplicata(docs));
    // The layout routine receives the address of the F_eDoc variable, not the form itself. A
    // refused layout ends the run here, before the boletos and the closing papers.
    if (docs.Duplicatas && !ImprimeDuplicatas(sql_impressao_duplicata, &F_eDoc)) return;
    TQuery* autorizadas = selecionarNFe();
    // This check comes after the duplicatas, so it holds back the boletos and the closing papers
    // but not the duplicatas.
    if (!verificaSelecaoAutorizada(autorizadas)) return;
    if (docs.Boletos) {
        // Settled titles bring a message and skip the boletos without ending the run. Otherwise
        // operation 2 opens the boletos for viewing.
        if (SemTitulosReceberEmAberto())
            MessageDlg("Os Títulos a Receber estão baixados! Para reimprimir os boletos precisa ser feito direto no programa "
                       "de Títulos a Receber.",
                       mtWarning, {mbOK});
        else if (VerificarHomologacaoBoletos())
            gerarBoletos(docs.Empresa, false, devolucao, 2);
    }
    // the return voucher follows with or without boletos
    PapeisFinaisDocumentos(autorizadas, VoucherDevolucao, CanhotosPendentes, ValePalletNFe);
}

// Failures end up in the log and are not raised, except for an abort. The first row's company
// stands for all rows, both for the return parameter and for the issuing form.
void TF_eDoc::gerarBoletosNotas(TQuery* notas, int operacao) {
    try {
        notas->First();
        const int empresa = notas->FieldByName("CODIGO_EMPRESA")->AsInteger();
        const bool devolucao = DevolucaoEntradaGeraBoleto(empresa);
        LimpaClausulaIn(7);
        for (notas->First(); !notas->Eof(); notas->Next()) {
            // rfind with position 0 is a prefix test: "A1" passes, while "CA" and an empty
            // SITUACAO are left out.
            if (notas->FieldByName("SITUACAO")->AsString().rfind("A", 0) != 0) continue;
            if (notas->FieldByName("ORIGEM")->AsString() == "DE" && !devolucao) continue;
            InsereClausulaIn(7, notas->FieldByName("ID_NOTA_FISCAL")->Value());
        }
        // The loop left the query at its end; going back to the first row makes the ORIGEM read
        // below that of the first note.
        notas->First();
        const TDocumentosFinanceiros docs = SeparaDocumentosFinanceiros();
        // Empties the lists on each exit from here on, including the early returns and exceptions.
        struct Limpa {
            ~Limpa() {
                LimpaClausulaIn(7);
                LimpaClausulaIn(9);
            }
        } limpa;
        if (!docs.Boletos || obterTipoRemessa() != "SM") return;
        const bool notaDevolucao = notas->FieldByName("ORIGEM")->AsString() == "DE" && devolucao;
        // Returns are shown and not sent, so an operation of 0 or 1 becomes 2.
        if (notaDevolucao) operacao = 2;
        exibirLog("", clBlack);
        if (!VerificarHomologacaoBoletos()) return;
        exibirLog("Iniciando geração e envio dos Boletos...", clBlack);
        // The true argument asks the form to send a boleto only when none exists yet.
        if (gerarBoletos(empresa, true, notaDevolucao, operacao))
            exibirLog("Geração dos Boletos Concluída...", clGreen);
        else
            exibirLog("Falha no Envio dos Boletos!", clRed);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        exibirLog(e.what(), clRed);
    }
}

void TF_eDoc::tratarBoletosNotas(TQuery* notas) {
    // Reopening rereads the rows, so SITUACAO and LINHA_DIGITAVEL are current when they decide
    // what is sent.
    notas->Close();
    notas->Open();
    const std::string tipo = obterTipoRemessa();
    if (boletosPeloServico(*this, tipo)) return;
    if (tipo != "SM") return;
    notas->First();
    // FindField gives null for a column the query lacks, where FieldByName would raise, so a query
    // without LINHA_DIGITAVEL counts as not yet sent.
    TField* linha = notas->FindField("LINHA_DIGITAVEL");
    // The first row decides for the whole set: a filled typed line means operation 1 (send again),
    // otherwise 0.
    gerarBoletosNotas(notas, linha && !linha->IsNull() && !linha->AsString().empty() ? 1 : 0);
}
