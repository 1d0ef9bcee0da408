// TF_eDoc_Nativo: the CT-e through the in-process component: consultation, resolve,
// cancellation and XML export.
#include <memory>

#include "platform/edoc_vendor/Componentes.h"
#include "platform/os/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_eDocNFeCancelamento.h"
#include "src/edoc/U_eDoc_Nativo.h"
#include "src/edoc/U_eDoc_NativoComum.h"

using namespace edoc_nativo;

namespace {
bool Contem(const std::string& texto, const char* parte) { return texto.find(parte) != std::string::npos; }
}  // namespace

bool TF_eDoc_Nativo::validarSelecaoCTe(TQuery* sel, const std::string& operacao) {
    const std::string permitido = operacao == "E" ? "D" : "P";
    int n = 0;
    bool recusado = false;
    for (sel->First(); !sel->Eof(); sel->Next()) {
        ++n;
        if (Txt(sel, "SITUACAO") != permitido) recusado = true;
    }
    sel->First();
    if (n == 0) {
        Aviso("Atenção! Selecione um CTe para prosseguir! ");
        return false;
    }
    if (recusado) {
        Aviso(operacao == "E" ? "Atenção! Somente é permitido enviar CTe em Digitação!\rUtilize o botão resolver caso tenha CTe em Processamento."
                              : "Atenção! Somente é permitido resolver CTe em Processamento!\rUtilize o botão enviar caso tenha CTe em Digitação.");
        return false;
    }
    return true;
}

void TF_eDoc_Nativo::setarSituacaoCTe(int id, const std::string& situacao, const std::string& lead) {
    executarBloco("BEGIN UPDATE kodru_fis.cte SET situacao = :situacao WHERE id_cte = :id_cte; COMMIT; END;",
                  {{"situacao", Variant(situacao)}, {"id_cte", Variant(id)}}, lead);
}

void TF_eDoc_Nativo::setarSituacaoCTeAutorizado(const TRetornoManager& r) {
    executarBloco("BEGIN UPDATE kodru_fis.cte SET situacao = 'A', numero_protocolo = :protocolo, "
                  "data_autorizacao = TO_DATE(:data, 'dd/MM/YYYY HH24:MI:ss') WHERE id_cte = :id_cte; COMMIT; END;",
                  {{"protocolo", Variant(r.protocolo)}, {"data", Variant(r.dataAutorizacao)},
                   {"id_cte", Variant(r.id_documento)}},
                  "Problemas ao setar o CTe para Autorizado");
}

void TF_eDoc_Nativo::gravarXMLCTe(int id, const TStringList& xml) {
    if (xml.Count() == 0) return;
    try {
        QueryPtr q = Consulta("UPDATE kodru_fis.cte SET arquivo_cte = :xml WHERE id_cte = :id_cte");
        q->ParamByName("xml")->SetAsMemo(xml.Text());
        q->ParamByName("id_cte")->SetAsInteger(id);
        q->ExecSQL();
    } catch (const std::exception& e) {
        throw Exception("Problemas ao setar o XML no CTe!\r" + std::string(e.what()));
    }
}

void TF_eDoc_Nativo::atualizarSituacaoCTe(TRetornoManager& r, bool descartar) {
    const int id = static_cast<int>(r.id_documento);
    if (r.situacao == "A") setarSituacaoCTeAutorizado(r);
    else if (r.situacao == "G") setarSituacaoCTe(id, "G", "Problemas ao setar o CTe para Denegado");
    else if (r.situacao == "C") setarSituacaoCTeCancelado(r.chaveAcesso, "R", r.dataCancelamento, std::string(), id);
    else if (r.situacao == "P") setarSituacaoCTe(id, "P", "Problemas ao setar o CTe em processamento");
    else if (r.situacao == "D" && descartar) setarSituacaoCTe(id, "D", "Problemas ao setar o CTe em digitação");
}

void TF_eDoc_Nativo::exibirResultadoCTe(const TRetornoManager& r) {
    TLinhaLog l = exibirResultadoDocumento(r, "CTe");
    exibirLog(l.texto, l.cor);
}

void TF_eDoc_Nativo::consultarCTe(const std::string& chave, TRetornoManager& r, double id) {
    const std::string resposta = spdCTe->ConsultarCT(chave);
    TRetornoManager lido;
    try {
        lido = LeRetornoSefaz(resposta);
        TomaXml(lido);
    } catch (const std::exception&) {
        if (!Contem(resposta, "cStat")) throw;
        lido = TRetornoManager();
        lido.situacao = ExtraiValorTag(resposta, "<cStat", "</cStat");
        lido.protocolo = ExtraiValorTag(resposta, "<nProt", "</nProt");
        lido.chaveAcesso = ExtraiValorTag(resposta, "<chNFe", "</chNFe");
        lido.descricaoSituacao = ExtraiValorTag(resposta, "<xMotivo", "</xMotivo");
    }
    if (lido.chaveAcesso.empty()) lido.chaveAcesso = chave;
    completarRetornoComponente(lido, r, id);
}

void TF_eDoc_Nativo::resolverCTe(int id, const std::string& chave) {
    exibirLog("Consultando CTe ...", clBlack);
    TRetornoManager r;
    consultarCTe(chave, r, id);
    const std::string s = AnsiUpperCase(r.situacao);
    if (s == "P" || s.empty() || s == "REGISTRADA" || s == "ENVIADA" || s == "REJEITADA") {
        exibirLog("Setando parâmetros ...", clBlack);
        exibirLog("Resolvendo CTe...", clBlack);
        consultarCTe(chave, r, id);
    } else if (Trim(r.descricaoRetorno).empty()) {
        r.descricaoRetorno = "CTe Resolvido, faça as correções e transmita novamente";
    }
    exibirLog("Processando retorno...", clBlack);
    atualizarSituacaoCTe(r, true);
    exibirResultadoCTe(r);
}

void TF_eDoc_Nativo::gerenciarResolucaoCTe(TQuery* sel) {
    limparLog();
    if (formaEmissaoAtualCTe().codigo != 1) {
        Aviso("Atenção! Somente é possível utilizar o Resolve no modo Normal!");
        return;
    }
    if (!validarSelecaoCTe(sel, "R")) return;
    for (sel->First(); !sel->Eof(); sel->Next()) {
        try {
            resolverCTe(sel->FieldByName("ID_CTE")->AsInteger(), Txt(sel, "CHAVE_ACESSO"));
        } catch (const EAbort&) {
            throw;
        } catch (const std::exception& e) {
            exibirLog(e.what(), clRed);
        }
        exibirLog("", clBlack);
    }
    Q_Cte->Close();
    Q_Cte->Open();
}

// ---------------------------------------------------------------- cancellation

void TF_eDoc_Nativo::cancelarCTesSelecionados(TQuery* sel) {
    std::string recusados;
    int n = 0;
    for (sel->First(); !sel->Eof(); sel->Next()) {
        ++n;
        if (Txt(sel, "SITUACAO") != "A") recusados += (recusados.empty() ? "" : ",") + Txt(sel, "NUMERO_DOCUMENTO");
    }
    sel->First();
    if (n == 0) {
        Aviso("Atenção! Selecione um CTe para prosseguir! ");
        return;
    }
    if (!recusados.empty()) {
        Aviso("Não é permitido o cancelamento do(s) CTe(s) " + recusados +
              " pois somente é permitido o cancelamento de CTe Autorizados! ");
        return;
    }
    if (MessageDlg("Deseja realmente Cancelar este(s) CTe(s)?", mtConfirmation, {mbYes, mbNo}) != mrYes) return;
    limparLog();
    habilitarBotoes(false, false);
    struct Religa {
        TF_eDoc_Nativo* f;
        ~Religa() { f->habilitarBotoes(true, false); }
    } religa{this};
    vCancelar = false;
    {
        std::unique_ptr<TF_eDocNFeCancelamento, TComponentFree> d(new TF_eDocNFeCancelamento(
            Application, Q_NFeSelecionada, Q_ParametrosVendas, TabSheetRomaneio->TabVisible(),
            [this](TF_eDocNFeCancelamento* s) { InformacoesDoCancelamento(s); }));
        d->validaReimpressao("0");
        d->ShowModal();
        const bool confirmado = vCancelar;
        const std::string justificativa = vJustificativa;
        d.reset();
        vCancelar = confirmado;
        vJustificativa = justificativa;
    }
    if (!vCancelar) return;
    try {
        for (sel->First(); !sel->Eof(); sel->Next()) cancelarCTe(sel->FieldByName("ID_CTE")->AsInteger());
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        exibirLog(e.what(), clRed);
    }
    Q_Cte->Close();
    Q_Cte->Open();
}

void TF_eDoc_Nativo::cancelarCTe(int id) {
    Q_CancelamentoCTe->Close();
    Q_CancelamentoCTe->ParamByName("id_cte")->SetAsInteger(id);
    Q_CancelamentoCTe->Open();
    if (Txt(Q_CancelamentoCTe, "SITUACAO") != "A") {
        Aviso("Atenção! Somente é permitido cancelar um CTe na situação \"Autorizado\"!");
        return;
    }
    setarSituacaoCTe(id, "P", "Problemas ao setar o CTe em processamento");
    TDatabase* db = BancoPrincipal();
    std::string texto;
    try {
        if (db && !db->InTransaction()) db->StartTransaction();
        exibirLog("Carregando dados Cancelamento...", clBlack);
        exibirLog("Recebendo Retorno...", clBlack);
        const std::string chave = Txt(Q_CancelamentoCTe, "CHAVE_ACESSO");
        const std::string justificativa = Trim(vJustificativa).empty() ? std::string("Erro na Digitação do Conhecimento")
                                                                       : JuntaLinhas(vJustificativa);
        const std::string resposta =
            spdCTe->CancelarCTEvento(chave, Txt(Q_CancelamentoCTe, "PROTOCOLO"), "1",
                                     FormataDataHoraXML(DataHoraServidor(), Txt(Q_CancelamentoCTe, "FUSO")), justificativa);
        TRetornoManager r = LeRetornoEvento(resposta);
        const std::string xml = TomaXml(r);
        const std::string codigo = r.codigoRetorno.empty() ? r.situacao : r.codigoRetorno;
        texto = r.descricaoRetorno.empty() ? r.descricaoSituacao : r.descricaoRetorno;
        if (codigo != "101" && codigo != "135") {
            if (db && db->InTransaction()) db->Rollback();
            setarSituacaoCTe(id, "A", "Problemas ao setar o CTe para Autorizado");
            exibirLog("", clRed);
            exibirLog(r.situacao == "219" ? r.descricaoSituacao : texto, clRed);
            return;
        }
        QueryPtr q = Consulta(
            "UPDATE kodru_fis.cte SET numero_protocolo_cancelamento = :protocolo, justificativa_cancelamento = :justificativa, "
            "usuario_cancelamento = TRIM(USER), data_cancelamento = TO_DATE(:data, 'dd/MM/YYYY HH24:MI:ss'), situacao = 'C' "
            "WHERE id_cte = :id_cte");
        q->ParamByName("protocolo")->SetAsString(r.protocoloCancelamento);
        q->ParamByName("justificativa")->SetAsString(justificativa);
        q->ParamByName("data")->SetAsString(r.dataCancelamento);
        q->ParamByName("id_cte")->SetAsInteger(id);
        q->ExecSQL();
        exibirLog("", clGreen);
        exibirLog(texto, clGreen);
        if (db && db->InTransaction()) db->Commit();
        std::string evento;
        const std::string arquivo = IncludeTrailingPathDelimiter(spdCTe->GetDiretorioXmlDestinatario()) + chave + "-caneve.xml";
        if (FileExists(arquivo)) {
            TStringList l;
            l.LoadFromFile(arquivo, TEncoding::UTF8);
            evento = l.Text();
        }
        setarSituacaoCTeCancelado(chave, "N", r.dataCancelamento, evento.empty() ? xml : evento, id);
    } catch (const std::exception& e) {
        if (db && db->InTransaction()) db->Rollback();
        exibirLog(texto, clRed);
        throw Exception(e.what());
    }
}

void TF_eDoc_Nativo::setarSituacaoCTeCancelado(const std::string&, const std::string&, const std::string& data,
                                               const std::string& xml, int id) {
    try {
        QueryPtr q = Consulta(
            "BEGIN KODRU.PKG_RPL.ENABLE_REPLICATION_MODE; UPDATE kodru_fis.cte SET situacao = 'C', "
            "data_cancelamento = NVL(TO_DATE(:data, 'dd/MM/YYYY HH24:MI:ss'), data_cancelamento), "
            "xml_cancelamento = NVL(:xml, xml_cancelamento) WHERE id_cte = :id_cte; "
            "KODRU.PKG_RPL.DISABLE_REPLICATION_MODE; COMMIT; END;");
        q->ParamByName("data")->SetAsString(data);
        q->ParamByName("xml")->SetAsMemo(xml);
        q->ParamByName("id_cte")->SetAsInteger(id);
        q->ExecSQL();
    } catch (const std::exception& e) {
        try {
            Consulta("BEGIN KODRU.PKG_RPL.DISABLE_REPLICATION_MODE; END;")->ExecSQL();
        } catch (const std::exception&) {
        }
        throw Exception("Problemas ao setar o CTe Cancelado!\r" + std::string(e.what()));
    }
}

void TF_eDoc_Nativo::exportarXMLCTe(const std::string& chave, const std::string& pasta, const std::string& xml) {
    exibirLog("Recuperando XML", clBlack);
    validaException(xml);
    TStringList l;
    l.SetText(xml);
    l.SaveToFile(IncludeTrailingPathDelimiter(pasta) + chave + ".xml", TEncoding::UTF8);
}
