// TF_eDoc_Nativo: printing and preview of NF-e, CT-e and MDF-e rendered by the components from
// the stored XML, the e-mail of authorised notes and the XML export of the stored documents.
#include <memory>

#include "platform/edoc_vendor/Componentes.h"
#include "platform/os/Files.h"
#include "src/core/U_KODRU_Sistema.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_ImprimeDocumento.h"
#include "src/edoc/U_LayoutNotaFiscal.h"
#include "src/edoc/U_eDocComprovanteEntrega.h"
#include "src/edoc/U_eDocDocumentos.h"
#include "src/edoc/U_eDocVoucher.h"
#include "src/edoc/U_eDocImpressaoAbastecimento.h"
#include "src/edoc/U_eDocImpressaoConferencia.h"
#include "src/edoc/U_eDocImpressaoConferenciaCTe.h"
#include "src/edoc/U_eDocImpressaoConferenciaNFSe.h"
#include "src/edoc/U_eDocImpressaoDocumentos.h"
#include "src/edoc/U_eDocImpressaoFormulario.h"
#include "src/edoc/U_eDoc_Impressao_Comprovantes.h"
#include "src/edoc/U_Rel_Nota_Avulsa_Certificado_Inspecao.h"
#include "src/edoc/U_eDocCTeComum.h"
#include "src/edoc/U_eDocComum.h"
#include "src/edoc/U_eDocNFSe.h"
#include "src/edoc/U_eDoc_Nativo.h"
#include "src/edoc/U_eDoc_NativoComum.h"

using namespace edoc_nativo;

namespace {

std::string Agora() { return FormatDateTime("ddmmyyyyhhnnss", Now()); }

void MensagemFinal(const std::string& recusados, bool impresso) {
    if (!recusados.empty() && !impresso)
        Aviso("Os Documentos " + recusados + " não serão impressos pois não se encontram Autorizados, Cancelados ou Denegados!");
    else if (!recusados.empty())
        Aviso("Os Documentos " + recusados +
              " não serão impressos pois não se encontram Autorizados, Cancelados ou Denegados!\rOS outros Documentos "
              "Selecionados foram impressos!");
    else if (impresso)
        MessageDlg("Documentos impressos na impressora padrão!", mtInformation, {mbOK});
}

void Junta(std::string& lista, const std::string& numero) { lista += (lista.empty() ? "" : ", ") + numero; }

}  // namespace

std::function<void(const std::string&, const std::string&)> TF_eDoc_Nativo::BaixaArquivo = edoc_comum::BaixaDocumento;

void TF_eDoc_Nativo::imprimeFacade() {
    if (acaoDocumentoImportado("Imprimir")) return;
    habilitarBotoes(false, false);
    struct Religa {
        TF_eDoc_Nativo* f;
        ~Religa() { f->habilitarBotoes(true, false); }
    } religa{this};
    std::string recusados;
    bool impresso = false;
    if (abaMDFeAtiva()) {
        TQuery* sel = selecionarMDFe();
        if (sel->IsEmpty()) {
            Aviso("Nenhum Documento Selecionado para ser Impresso!");
            return;
        }
        for (sel->First(); !sel->Eof(); sel->Next()) {
            const std::string s = Txt(sel, "SITUACAO_MDFE");
            if (s == "E" || s == "A" || s == "C" || sel->FieldByName("FORMA_EMISSAO")->AsInteger() != 1) {
                spdMDFe->ImprimirMDFe(Txt(sel, "ARQUIVO_MDFE"), "", FNomeImpressora);
                impresso = true;
            } else {
                Junta(recusados, Txt(sel, "NUMERO_MDFE"));
            }
        }
        MensagemFinal(recusados, impresso);
        return;
    }
    if (abaCTeAtiva()) {
        TQuery* sel = selecionarCTe();
        if (sel->IsEmpty()) {
            Aviso("Nenhum Documento Selecionado para ser Impresso!");
            return;
        }
        for (sel->First(); !sel->Eof(); sel->Next()) {
            const std::string s = Txt(sel, "SITUACAO");
            if (s == "A" || s == "C" || sel->FieldByName("FORMA_EMISSAO")->AsInteger() != 1) {
                spdCTe->ImprimirDACTE(Txt(sel, "ARQUIVO_CTE"), "", FNomeImpressora);
                impresso = true;
            } else {
                Junta(recusados, Txt(sel, "NUMERO_DOCUMENTO"));
            }
        }
        MensagemFinal(recusados, impresso);
        return;
    }
    try {
        LimpaClausulaIn(5);
        TQuery* sel = selecionarNFe();
        if (sel->IsEmpty()) {
            Aviso("Nenhum Documento Selecionado para ser Impresso!");
            return;
        }
        // service notes still go through the manager service, never with a printer name
        const bool nfse = PageControl1->ActivePage() == TabSheetNFSe;
        const std::string cidade = Q_Parametros->Active() ? Txt(Q_Parametros, "CIDADE") : std::string();
        sel->First();
        const bool pdf = sel->FieldByName("IMPRIME_DOCUMENTO_PDF")->AsInteger() != 0;
        if (pdf && Trim(Caminho_RTM).empty()) Caminho_RTM = spdNFe->GetDiretorioTemplates() + "Danfe\\retrato.rtm";
        TStringList arquivos;
        std::string ultimaSituacao;
        int ultimaTarja = 0;
        for (sel->First(); !sel->Eof(); sel->Next()) {
            const std::string situacao = Txt(sel, "SITUACAO");
            ultimaSituacao = situacao;
            ultimaTarja = sel->FieldByName("NFE_TARJA_CANCELADA")->AsInteger();
            const bool conferencia = situacao != "A" && sel->FieldByName("FORMA_EMISSAO")->AsInteger() == 1;
            if (pdf) {
                if (conferencia) {
                    InsereClausulaIn(5, sel->FieldByName("ID_NOTA_FISCAL")->Value());
                } else if (nfse) {
                    const std::string arquivo = GetNomeDiretorioTemp() + Txt(sel, "NUMERO_DOCUMENTO") + ".pdf";
                    BaixaArquivo(managerNFSe.Get(edoc_comum::ImpressaoNFSe(cidade, sel) + "&url=1"), arquivo);
                    arquivos.Add(arquivo);
                } else {
                    const std::string arquivo = GetNomeDiretorioTemp() + Txt(sel, "CHAVE_ACESSO") + ".pdf";
                    if (FIs_NFCe && spdNFCe)
                        spdNFCe->ExportarDanfce("1", Txt(sel, "ARQUIVO_NFE"), arquivo, 1,
                                                spdNFCe->GetDiretorioTemplates() + "Danfce\\retrato.rtm");
                    else
                        spdNFe->ExportarDanfe("1", Txt(sel, "ARQUIVO_NFE"), false, arquivo, 1, Caminho_RTM);
                    arquivos.Add(arquivo);
                }
                continue;
            }
            if (conferencia) {
                if (situacao == "C" && ultimaTarja == 1) {
                    InsereClausulaIn(5, sel->FieldByName("ID_NOTA_FISCAL")->Value());
                    impresso = true;
                } else {
                    Junta(recusados, Txt(sel, "NUMERO_DOCUMENTO"));
                }
                continue;
            }
            if (nfse)
                managerNFSe.Get(edoc_comum::ImpressaoNFSe(cidade, sel) +
                                "&Impressora=&ModoImpressao=Impressora&quantidade=1&Url=0");
            else if (FIs_NFCe && spdNFCe)
                spdNFCe->ImprimirDanfce("1", Txt(sel, "ARQUIVO_NFE"), FNomeImpressora, "");
            else
                spdNFe->ImprimirDanfe("1", Txt(sel, "ARQUIVO_NFE"), FNomeImpressora, "");
            impresso = true;
        }
        if (pdf && arquivos.Count() > 0) {
            ImprimeArquivo(MesclaPDF(arquivos, "Danfe" + Agora() + ".pdf"));
            impresso = true;
        }
        MensagemFinal(recusados, impresso);
        // a cancelled note goes out as its conference copy, titled as cancelled
        edoc_comum::ImprimeNotaCancelada(*ConferenciaNFe, ultimaSituacao, ultimaTarja,
                                         [this](bool a, bool b) { habilitarBotoes(a, b); });
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
        // as the manager screen: an error of the NF-e branch ends it without a message
    }
}

void TF_eDoc_Nativo::visualizarDanfeNFe() {
    if (PageControl1->ActivePage() == TabSheetNFSe) return visualizarNFSe();
    edoc_comum::TVisualizacaoNFe v;
    v.conferencia = ConferenciaNFe;
    v.selecionar = [this] { return selecionarNFe(); };
    v.nfse = false;  // service notes have their own preview here
    // the component renders the note from its stored XML, or from the one it received
    v.renderiza = [this](TQuery* sel) {
        const std::string chave = Txt(sel, "CHAVE_ACESSO");
        const std::string pdf = GetNomeDiretorioTemp() + chave + ".pdf";
        std::string xml = Txt(sel, "ARQUIVO_NFE");
        if (xml.empty()) {
            const std::string arquivo = arquivoXmlDestinatario(chave, "-nfe.xml");
            if (FileExists(arquivo)) {
                TStringList l;
                l.LoadFromFile(arquivo, TEncoding::UTF8);
                xml = l.Text();
                gravarXMLNFeArquivo(sel->FieldByName("ID_NOTA_FISCAL")->AsInteger(), l);
            }
        }
        if (FIs_NFCe && spdNFCe)
            spdNFCe->ExportarDanfce("1", xml, pdf, 1, spdNFCe->GetDiretorioTemplates() + "Danfce\\retrato.rtm");
        else
            spdNFe->ExportarDanfe("1", xml, false, pdf, 1, spdNFe->GetDiretorioTemplates() + "Danfe\\retrato.rtm");
        return pdf;
    };
    v.log = [this](const std::string& t, TColor c) { exibirLog(t, c); };
    v.habilitar = [this](bool a, bool b) { habilitarBotoes(a, b); };
    edoc_comum::VisualizaDanfeNFe(v);
}

void TF_eDoc_Nativo::visualizarNFSe() {
    habilitarBotoes(false, false);
    struct Religa {
        TF_eDoc_Nativo* f;
        ~Religa() { f->habilitarBotoes(true, false); }
    } religa{this};
    edoc_comum::VisualizaNFSe(selecionarNFe(), Q_Parametros->Active() ? Txt(Q_Parametros, "CIDADE") : std::string(),
                              GetNomeDiretorioTemp(), managerNFSe, BaixaArquivo,
                              [this](const std::string& t, TColor c) { exibirLog(t, c); }, *ConferenciaNFSe);
}

// The component renders each CT-e from its stored XML.
void TF_eDoc_Nativo::previewCTe() {
    edoc_comum::TVisualizacaoCTe v;
    v.conferencia = ConferenciaCTe;
    v.selecionar = [this] { return selecionarCTe(); };
    v.renderiza = [this](TQuery* sel) {
        const std::string pdf = GetNomeDiretorioTemp() + Txt(sel, "CHAVE_ACESSO") + ".pdf";
        spdCTe->ExportarDACTEParaPDF(Txt(sel, "ARQUIVO_CTE"), "", 1, pdf);
        return pdf;
    };
    v.habilitar = [this](bool a, bool b) { habilitarBotoes(a, b); };
    edoc_comum::VisualizaCTe(v);
}

// The component renders each manifest from its stored XML, or from the one it received (then
// stored).
void TF_eDoc_Nativo::previewMDFe() {
    edoc_comum::TVisualizacaoMDFe v;
    v.selecionar = [this] { return selecionarMDFe(); };
    v.renderiza = [this](TQuery* sel) {
        const std::string chave = Txt(sel, "CHAVE_ACESSO");
        const std::string pdf = GetNomeDiretorioTemp() + chave + ".pdf";
        std::string xml = Txt(sel, "ARQUIVO_MDFE");
        const std::string arquivo = IncludeTrailingPathDelimiter(spdMDFe->GetDiretorioXmlDestinatario()) + chave + "-mdfe.xml";
        if (Trim(xml).empty() && FileExists(arquivo)) {
            TStringList l;
            l.LoadFromFile(arquivo, TEncoding::UTF8);
            xml = l.Text();
            gravarXMLMDFe(sel->FieldByName("ID_MDFE")->AsInteger(), l);
        }
        spdMDFe->ExportarMDFe(xml, "", pdf, 1);
        return pdf;
    };
    v.habilitar = [this](bool a, bool b) { habilitarBotoes(a, b); };
    edoc_comum::VisualizaMDFe(v);
}

// ---------------------------------------------------------------- e-mail

void TF_eDoc_Nativo::reenviarEmailFacade() {
    if (abaNFSeAtiva()) {
        gerenciaReenvioemailsNFSe(selecionarNFSe());
        return;
    }
    limparLog();
    habilitarBotoes(false, false);
    struct Religa {
        TF_eDoc_Nativo* f;
        ~Religa() { f->habilitarBotoes(true, false); }
    } religa{this};
    if (abaMDFeAtiva()) {
        TQuery* sel = selecionarMDFe();
        std::string recusados;
        for (sel->First(); !sel->Eof(); sel->Next())
            if (Txt(sel, "SITUACAO_MDFE") != "A") recusados += (recusados.empty() ? "" : ",") + Txt(sel, "NUMERO_MDFE");
        if (sel->IsEmpty()) {
            Aviso("Atenção! Selecione uma MDFe para prosseguir! ");
            return;
        }
        if (!recusados.empty()) {
            Aviso("Para a(s) mdfe(s) " + recusados +
                  " selecionada(s) não é permitido envio de email! Somente é permitido enviar e-mail de MDFes Autorizadas! ");
            return;
        }
        gerenciaReenvioEmailsMDFe(sel, false);
        return;
    }
    if (abaCTeAtiva()) {
        TQuery* sel = selecionarCTe();
        if (edoc_cte::SomenteAutorizadasOuCanceladas(sel, edoc_cte::kEmailLead, edoc_cte::kEmailFim))
            gerenciaReenvioEmailsCte(sel, false);
        return;
    }
    TQuery* sel = selecionarNFe();
    if (!verificaSelecaoReenviarEmail(sel, false)) return;
    gerenciaReenvioemails(sel, false);
    if (TabSheetRomaneio->TabVisible()) avisosRomaneio(sel);
}

bool TF_eDoc_Nativo::verificaSelecaoReenviarEmail(TQuery* sel, bool apos) {
    if (apos) return true;
    std::string recusadas;
    for (sel->First(); !sel->Eof(); sel->Next()) {
        const std::string s = Txt(sel, "SITUACAO");
        if (s != "A" && s != "C") recusadas += (recusadas.empty() ? "" : ",") + Txt(sel, "NUMERO_DOCUMENTO");
    }
    sel->First();
    if (sel->IsEmpty()) {
        Aviso("Atenção! Selecione uma nota para prosseguir! ");
        return false;
    }
    if (!recusadas.empty()) {
        Aviso("Para a(s) nota(s) " + recusadas +
              " selecionada(s) não é permitido envio de email! Somente é permitido enviar e-mail de notas fiscais "
              "Autorizadas ou Canceladas! ");
        return false;
    }
    return true;
}

void TF_eDoc_Nativo::gerenciaReenvioemails(TQuery* sel, bool apos) {
    for (sel->First(); !sel->Eof(); sel->Next()) {
        if (apos && Txt(sel, "SITUACAO") != "A") continue;
        TStringList xml;
        xml.SetText(Txt(sel, "ARQUIVO_NFE"));
        enviarEmailNFe(Txt(sel, "CHAVE_ACESSO"), !apos, xml, sel->FieldByName("CODIGO_EMPRESA")->AsFloat(),
                       Txt(sel, "NOME_DEST"), Txt(sel, "NUMERO_DOCUMENTO"), sel->FieldByName("ID_ENTIDADE_DEST")->AsFloat());
    }
}

void TF_eDoc_Nativo::enviarEmailNFe(const std::string& chave, bool log, const TStringList& xml, double empresa,
                                    const std::string& nome, const std::string& numero, double entidade) {
    try {
        const std::string pdf = GetNomeDiretorioTemp() + chave + ".pdf";
        const std::string arquivoXml = GetNomeDiretorioTemp() + chave + ".xml";
        xml.SaveToFile(arquivoXml, TEncoding::UTF8);
        spdNFe->DanfeSettings.LogotipoEmitente.clear();
        spdNFe->ExportarDanfe("1", xml.Text(), false, pdf, 1, spdNFe->GetDiretorioTemplates() + "Danfe\\retrato.rtm");
        const std::string assunto = "NOTA FISCAL ELETRÔNICA : " + numero;
        if (log) {
            exibirLog("Configurando envio de email...", clBlack);
            exibirLog("Carregando parâmetros...", clBlack);
        }
        Q_email->Close();
        Q_email->ParamByName("id_entidade")->SetAsFloat(entidade);
        Q_email->ParamByName("codigo_empresa")->SetAsFloat(empresa);
        Q_email->Open();
        if (Q_email->IsEmpty() && log)
            exibirLog("Não  existe email cadastrado para destinatário: " + nome + ", nota :" + numero, clRed);
        for (Q_email->First(); !Q_email->Eof(); Q_email->Next()) {
            if (log) exibirLog("Enviando email...", clBlack);
            TspdEmailSettings& m = spdNFe->EmailSettings;
            m.ServidorSmtp = Txt(Q_email, "SERVIDOR_SMTP");
            m.Porta = StrToIntDef(Txt(Q_email, "PORTA_SMTP"), 587);
            m.EmailRemetente = Txt(Q_email, "EMAIL_REMETENTE");
            m.Usuario = Txt(Q_email, "USUARIO_AUT_SMTP");
            m.Senha = Txt(Q_email, "SENHA_EMAIL");
            m.EmailDestinatario = Txt(Q_email, "EMAIL");
            m.CC.clear();
            m.CCo.clear();
            m.Assunto = assunto;
            m.Mensagem = "Segue em anexo o XML e o PDF da Nota Fiscal Eletrônica";
            spdNFe->EnviarNotaDestinatarioAnexos(pdf, arquivoXml, "");
            if (log) {
                exibirLog("Recuperando retorno...", clBlack);
                exibirLog("! Nota: " + numero + " ! Destinatário :" + nome, clGreen);
            }
        }
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        habilitarBotoes(true, true);
        if (log) exibirLog(e.what(), clRed);
    }
}

// ---------------------------------------------------------------- XML export

void TF_eDoc_Nativo::exportarXmlFacade() {
    if (acaoDocumentoImportado("Exportar")) return;
    const bool mdfe = abaMDFeAtiva();
    TQuery* sel = mdfe ? selecionarMDFe() : abaCTeAtiva() ? selecionarCTe() : selecionarNFe();
    const edoc_comum::TDocumentoExportado tipo = mdfe ? edoc_comum::TDocumentoExportado::MDFe
                                                : abaCTeAtiva() ? edoc_comum::TDocumentoExportado::CTe
                                                                : edoc_comum::TDocumentoExportado::NFe;
    edoc_comum::ExportaXml(*this, sel, tipo, [&](const std::string& pasta) { gerenciaExportacao(sel, pasta); });
}

void TF_eDoc_Nativo::gerenciaExportacao(TQuery* sel, const std::string& pasta) {
    for (sel->First(); !sel->Eof(); sel->Next()) {
        try {
            const char* coluna = abaMDFeAtiva() ? "ARQUIVO_MDFE" : abaCTeAtiva() ? "ARQUIVO_CTE" : "ARQUIVO_NFE";
            const std::string xml = Txt(sel, coluna);
            if (abaCTeAtiva()) {
                exportarXMLCTe(Txt(sel, "CHAVE_ACESSO"), pasta, xml);
                continue;
            }
            exibirLog("Recuperando XML", clBlack);
            if (abaNFSeAtiva()) {
                // no component holds an NFS-e: the service hands its authorised XML over
                NFSe().exportarXMLNFSe(sel->FieldByName("ID_NOTA_FISCAL")->AsInteger(), pasta);
                continue;
            }
            validaException(xml);
            TStringList l;
            l.SetText(xml);
            l.SaveToFile(IncludeTrailingPathDelimiter(pasta) + Txt(sel, "CHAVE_ACESSO") + ".xml", TEncoding::UTF8);
        } catch (const EAbort&) {
            throw;
        } catch (const std::exception& e) {
            MessageDlg("Problemas ao exportar XML!\r" + std::string(e.what()), mtError, {mbOK});
            habilitarBotoes(true, true);
            throw Exception("Problemas ao exportar XML!\r" + std::string(e.what()));
        }
    }
}

// ---------------------------------------------------------------- boletos through the boleto service

TBoletosServicoEdoc* TF_eDoc_Nativo::boletosServico() {
    if (!BoletosServico) {
        BoletosServico = new TBoletosServicoEdoc(this);
        BoletosServico->AbaRomaneio = [this] { return TabSheetRomaneio->TabVisible(); };
        BoletosServico->AbaNFe = [this] { return TabSheetNFe->TabVisible(); };
        BoletosServico->NotaAtual = [this] {
            return Q_NFe->Active() && !Q_NFe->IsEmpty() ? Q_NFe->FieldByName("ID_NOTA_FISCAL")->Value() : Variant();
        };
        BoletosServico->Romaneios = [this] {
            std::vector<Variant> r;
            if (Q_Romaneio && Q_Romaneio->Active() && !Q_Romaneio->IsEmpty())
                r.push_back(Q_Romaneio->FieldByName("SEQUENCIAL_ROMANEIO")->Value());
            return r;
        };
    }
    return BoletosServico;
}

std::string TF_eDoc_Nativo::TipoRemessaContaPadrao() { return boletosServico()->TipoRemessaContaPadrao(); }

void TF_eDoc_Nativo::GeraNossoNumeroPlugBoleto(int SequencialTitulo) {
    boletosServico()->GeraNossoNumero(Variant(SequencialTitulo));
}

void TF_eDoc_Nativo::GeraBoletosPlugBoleto() {
    boletosServico()->GeraBoletosPlugBoleto(RichProgresso, [this](const std::string& t, TColor c) { exibirLog(t, c); },
                                            empresaAtual());
}

// ---------------------------------------------------------------- printed-invoice mode

void TF_eDoc_Nativo::criarPainelImpressao() {
    auto botao = [&](const char* nome, const char* titulo, int esquerda) {
        return Cria<TButton>(this, Pnl_Impressao, nome, titulo, esquerda);
    };
    ConferenciaNFe = new TConferenciaNFe(this);
    ConferenciaNFSe = new TConferenciaNFSe(this, *ConferenciaNFe);
    ConferenciaCTe = new TConferenciaCTe(this);
    btnImprimeNota = botao("btnImprimeNota", "Imprime", 11);
    BtnCancelaIntegral = botao("BtnCancelaIntegral", "Integral", 120);
    BtnCancelaFormulario = botao("BtnCancelaFormulario", "Formulário", 197);
    BtnCancelaFormulario->SetEnabled(false);
    btnComprovantePy = botao("btnComprovantePy", "Comprovante", 300);
    btnDocumentosPy = botao("btnDocumentosPy", "Documentos", 380);
    ImpressaoFormulario = new TImpressaoFormularioEdoc(this);
    btnImprimeNota->OnClick = [this](TObject* s) { btnImprimeNotaClick(s); };
    BtnCancelaIntegral->OnClick = [this](TObject* s) { BtnCancelaIntegralClick(s); };
    BtnCancelaFormulario->OnClick = [this](TObject* s) { BtnCancelaFormularioClick(s); };
    btnDocumentosPy->OnClick = [this](TObject* s) { btnDocumentosClick(s); };
    btnDocumentos->OnClick = [this](TObject* s) { btnDocumentosClick(s); };
    btnTermoCompromisso->OnClick = [this](TObject* s) { btnTermoCompromissoClick(s); };
    BtnCertificados->OnClick = [this](TObject* s) { BtnCertificadosClick(s); };
    for (TButton* b : {btnComprovante, btnComprovantePy}) b->OnClick = [this](TObject* s) { btnComprovanteClick(s); };
    ImpressaoFormulario->AtribuiPropriedadesImpressora = [this] { AtribuiPropriedadesImpressora(); };
}

void TF_eDoc_Nativo::habilitaControlesImpressao(bool habilitar, bool habilitarCasoException) {
    BtnCancelaIntegral->SetEnabled(habilitar);
    BtnCancelaFormulario->SetEnabled(habilitar && PageControl1->ActivePage() == TabSheetRomaneio);
    for (TButton* b : {btnDocumentosPy, btnComprovantePy}) b->SetEnabled(habilitar || habilitarCasoException);
}

void TF_eDoc_Nativo::btnImprimeNotaClick(TObject*) { ImprimeNotasLayout(selecionarNFe()); }

void TF_eDoc_Nativo::ImprimeNotasLayout(TQuery* selecionadas) {
    try {
        ImpressaoFormulario->imprimirNotasFormulario(selecionadas);
    } catch (const EAbort&) {
        // refusals were told in their own boxes
    } catch (const std::exception& e) {
        // a failure in the print loop is told: the run stopped at this invoice
        MessageDlg(e.what(), mtError, {mbOK});
    }
    remarcarSelecaoNFe(selecionadas);
}

// ---------------------------------------------------------------- Documentos

void TF_eDoc_Nativo::BtnCertificadosClick(TObject*) {
    TQuery* sel = selecionarNFe();
    if (!edoc_comum::VerificaSelecaoAutorizada(sel)) return;
    ImprimeCertificadosSelecao(*sel);
}

void TF_eDoc_Nativo::btnTermoCompromissoClick(TObject*) {
    ImprimeTermoCompromisso(*Q_ParametrosVendas, empresaAtual(), [this] { selecionarNFe(); });
}

void TF_eDoc_Nativo::btnComprovanteClick(TObject*) {
    TQuery* sel = selecionarNFe();
    ImprimeComprovantesSelecao(this, sel, ComprovantesEntrega(this, sel));
}

void TF_eDoc_Nativo::AtribuiPropriedadesImpressora() { AtribuiFormularioPersonalizado(this); }

void TF_eDoc_Nativo::btnDocumentosClick(TObject*) {
    const std::string tipo = TipoRemessaContaPadrao();
    if (tipo == "PM" || tipo == "PA" || tipo == "PG") {
        try {
            GeraBoletosPlugBoleto();
        } catch (const EAbort&) {
            throw;
        } catch (const std::exception& e) {
            exibirLog(e.what(), clRed);
        }
        return;
    }
    if (tipo != "SM") return;
    habilitarBotoes(false, false);
    struct Religa {
        TF_eDoc_Nativo* f;
        ~Religa() {
            f->habilitarBotoes(true, false);
            for (int l : {7, 8, 9}) LimpaClausulaIn(l);
        }
    } religa{this};
    if (abaCTeAtiva() || abaMDFeAtiva()) {
        ImprimeDocumentosCTeSelecionados(this, [this] { return selecionarCTe(); },
                                         {[this](bool imprimir) { imprimeCartaFrete(imprimir); }, [this](bool imprimir) {
                                             PreviewAbastecimentoViagem(this, imprimir, [this] { return selecionarCTe(); },
                                                                        [this](bool h) { habilitarBotoes(h, false); });
                                         }});
        geraNotaEntradaCartaFrete();
        return;
    }
    // every selected NF-e takes part, whatever its origin
    LimpaClausulaIn(7);
    TQuery* sel = selecionarNFe();
    for (sel->First(); !sel->Eof(); sel->Next()) InsereClausulaIn(7, sel->FieldByName("ID_NOTA_FISCAL")->Value());
    const TDocumentosFinanceiros docs = SeparaDocumentosFinanceiros();
    sql_impressao_duplicata = SqlImpressaoDuplicata(EscolheTextoDuplicata(docs));
    if (docs.Duplicatas && !ImprimeDuplicatas(sql_impressao_duplicata, &F_eDoc_Nativo)) return;
    sel = selecionarNFe();
    for (sel->First(); !sel->Eof(); sel->Next())
        if (Txt(sel, "SITUACAO") != "A") {
            Aviso("Não é permitido a impressão dos Documentos da(s) nota(s) " + Txt(sel, "NUMERO_DOCUMENTO") +
                  " pois somente é permitido a impressão de Documentos de notas fiscais Autorizadas ou Emitidas em "
                  "Contingência! ");
            return;
        }
    if (docs.Boletos) gerarBoletosDocumentos(docs.Empresa);
    // the return voucher follows with or without boletos
    PapeisFinaisDocumentos(sel, VoucherDevolucao, CanhotosPendentes, ValePalletNFe);
}

void TF_eDoc_Nativo::gerarBoletosDocumentos(int empresa) {
    if (SemTitulosReceberEmAberto()) {
        Aviso("Os Títulos a Receber estão baixados! Para reimprimir os boletos precisa ser feito direto no programa de "
              "Títulos a Receber.");
        return;
    }
    const int resposta = PerguntaBoletosPendentes();
    if (resposta == mrCancel || !VerificarHomologacaoBoletos()) return;
    const TBoletosEdoc& b = BoletosEdoc();
    try {
        if (!b.Gerar) throw Exception("A geração de boletos não está disponível nesta instalação.");
        TGeracaoBoletoEdoc g;
        g.Empresa = empresa;
        g.Operacao = 2;
        g.Enviar = true;
        g.SomenteLinhaDigitavel = resposta == mrNo;
        g.SomenteGerado = false;
        b.Gerar(g);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        exibirLog("Erro Geração de Boleto: " + std::string(e.what()), clRed);
    }
}
