// TF_eDoc on the load tab: undoing the invoicing of the marked notes, the carriers' notice
// e-mails after a send or resend, the spreadsheet export of the load list, and the integration
// steps the NF-e send of a load runs (U_eDocIntegracoes).

#include <memory>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Controles.h"
#include "src/core/U_KODRU_Fiscal.h"
#include "src/edoc/U_eDocCTeComum.h"
#include "src/edoc/U_eDoc.h"
#include "src/edoc/U_eDocIntegracoes.h"

namespace {

using QueryPtr = std::unique_ptr<TQuery, TComponentFree>;

QueryPtr Consulta(const std::string& sql) {
    QueryPtr q(new TQuery(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(sql);
    return q;
}

std::string Txt(TDataSet* d, const char* campo) {
    TField* f = d->FindField(campo);
    return f && !f->IsNull() ? f->AsString() : std::string();
}

void Aviso(const std::string& texto) { MessageDlg(texto, mtWarning, {mbOK}); }

std::string Substitui(const std::string& texto, const std::string& de, const std::string& para) {
    return StringReplace(texto, de, para, rfReplaceAll | rfIgnoreCase);
}

// The notes of the loads holding a note of list 15 whose carrier takes notices.
const char* kSqlTransportadora =
    "SELECT r.sequencial_romaneio, t.sequencial_transportadora, t.id_auto_texto, t.razao_social, s.sequencial_pedido, "
    "s.nota_saida, n.data_emissao, n.chave_acesso, n.peso_bruto, NVL(n.valor_total, s.valor_total) valor_total, "
    "r.placa placa_veiculo "
    "FROM kodru_ven.romaneio r, kodru_ven.transportadora t, kodru_mat.nota_saida s, kodru_nfe.nota_fiscal n "
    "WHERE r.sequencial_romaneio IN (SELECT s2.sequencial_romaneio FROM kodru_mat.nota_saida s2 "
    "  WHERE s2.id_nota_fiscal IN (SELECT numero FROM kodru.clausula_in WHERE chave = 15)) "
    "AND t.sequencial_transportadora = r.sequencial_transportadora AND NVL(t.enviar_email_transportadora, 0) = 1 "
    "AND s.sequencial_romaneio = r.sequencial_romaneio AND n.id_nota_fiscal = s.id_nota_fiscal "
    "ORDER BY r.sequencial_romaneio DESC, s.nota_saida";

}  // namespace

TIntegracoesEdoc TF_eDoc::integracoes() {
    TContextoIntegracaoEdoc c;
    c.log = [this](const std::string& t, TColor cor) { exibirLog(t, cor); };
    c.empresa = [this]() { return static_cast<double>(empresaAtual()); };
    c.processamento = [this](int id) { setarSituacaoNFeProcessamento(id); };
    return TIntegracoesEdoc(c);
}

void TF_eDoc::lerFlagsIntegracao(int empresa) {
    QueryPtr q = Consulta(
        "SELECT CASE WHEN NVL(utiliza_monitoramento_viagem, 0) = 1 AND layout_integracao = 'R' THEN 1 ELSE 0 END monitora, "
        "NVL(integra_safe_trace, 0) safe_trace FROM kodru_ven.parametros WHERE codigo_empresa = :codigo_empresa");
    q->ParamByName("codigo_empresa")->SetAsInteger(empresa);
    q->Open();
    utilizaSistemaMonitoramento = !q->IsEmpty() && q->FieldByName("MONITORA")->AsInteger() == 1;
    utilizaIntegracaoSafeTrace = !q->IsEmpty() && q->FieldByName("SAFE_TRACE")->AsInteger() == 1;
    BtnMonitoramento->SetVisible(utilizaSistemaMonitoramento);
}

void TF_eDoc::integracoesAntesEnvioNFe() {
    if (!TabSheetRomaneio->TabVisible()) return;
    TIntegracoesEdoc i = integracoes();
    i.validarPreAutorizacaoSupplierPay();
    i.consultarPagamentoCartao();
}

void TF_eDoc::integracoesAposEnvioNFe() {
    TIntegracoesEdoc i = integracoes();
    if (TabSheetRomaneio->TabVisible()) {
        i.enviarFaturamentoSupplierPay();
        i.solicitarBoletosSupplierPay();
        i.capturarTransacaoCartao();
    }
}

void TF_eDoc::integracoesMonitoramentoNFe() {
    TIntegracoesEdoc i = integracoes();
    if (utilizaSistemaMonitoramento) i.enviarXMLMonitoramento();
    if (utilizaIntegracaoSafeTrace) i.enviarXMLSafeTrace();
    QueryPtr q = Consulta("SELECT COUNT(*) FROM kodru_ven.parametros WHERE codigo_empresa = :codigo_empresa "
                          "AND NVL(utiliza_monitoramento_viagem, 0) = 1 AND layout_integracao IN ('T', 'A')");
    q->ParamByName("codigo_empresa")->SetAsInteger(empresaAtual());
    q->Open();
    if (q->Fields.Fields(0)->AsInteger() > 0) i.enviarIntegracaoMonitoramento();
}

void TF_eDoc::BtnMonitoramentoClick(TObject*) {
    if (!BtnMonitoramento->Enabled()) return;
    if (MessageDlg("Confirma o envio do XML Viagem para Monitoramento?", mtConfirmation, {mbYes, mbNo}) != mrYes) return;
    selecionarNFe();
    integracoes().enviarXMLMonitoramento();
}

// ---------------------------------------------------------------- undoing invoicing

void TF_eDoc::verificaSelecaoFaturamento(TQuery* sel) {
    int linhas = 0;
    bool recusada = false;
    for (sel->First(); !sel->Eof(); sel->Next()) {
        ++linhas;
        if (Txt(sel, "SITUACAO") == "D") continue;
        double faturado = 0;
        try {
            const Variant v = BuscaValor("KODRU_MAT.NOTA_SAIDA", "SEQUENCIAL_PEDIDO_FATURADO", "ID_NOTA_FISCAL", "",
                                         sel->FieldByName(sel->FindField("ID_NOTA_FISCAL") ? "ID_NOTA_FISCAL" : "ID_CTE")->Value());
            faturado = v.IsNullOrEmpty() ? 0 : v.AsFloat();
        } catch (const std::exception&) {
            faturado = 0;
        }
        if (faturado > 0 || Txt(sel, "CTE_IMPORTADO_TERCEIRO") == "1" || Txt(sel, "REENTREGA") == "Sim") continue;
        recusada = true;
    }
    sel->First();
    const bool mdfe = abaMDFeAtiva(), cte = !mdfe && contextoCTeAtivo();
    if (linhas == 0) {
        Aviso(mdfe ? "Selecione um MDFe para processeguir!" : cte ? "Selecione um CTe para prosseguir!"
                                                                  : "Selecione uma nota para prosseguir!");
        Abort();
    }
    if (recusada) {
        Aviso(mdfe  ? "Somente é permitido Desfazer o faturamento de MDFe´s em digitaçao!"
              : cte ? "Somente é permitido Desfazer o faturamento de CTe´s em digitaçao!"
                    : "Somente é permitido Desfazer o faturamento de notas fiscais em digitaçao!");
        Abort();
    }
}

void TF_eDoc::btnDesfazerClick(TObject*) {
    verificaSelecaoFaturamento(selecionarNFe());
    if (MessageDlg("Deseja desfazer o faturamento da(s) nota(s) selecionada(s)?", mtConfirmation, {mbYes, mbNo}) != mrYes)
        Abort();
    int reentregas = 0;
    for (Q_Romaneio->First(); !Q_Romaneio->Eof(); Q_Romaneio->Next())
        if (Txt(Q_Romaneio, "REENTREGA") == "Sim") ++reentregas;
    if (reentregas > 0 && reentregas != V_QtdeReentradaSelecionado &&
        MessageDlg("Atenção! Este Romaneio possui pedidos de Reentrega que não foram selecionados. Deseja continuar?",
                   mtConfirmation, {mbYes, mbNo}) != mrYes)
        Abort();
    habilitarBotoes(false, false);
    TQuery* lista = datasetDocumentoAtual();
    if (!lista) lista = Q_Romaneio;
    TDatabase* db = TDatabase::FindDatabase("Data_Base");
    std::vector<std::vector<Variant>> linhas;  // load, order, exit note, redelivery
    for (lista->First(); !lista->Eof(); lista->Next())
        if (Txt(lista, "SEL") == "1")
            linhas.push_back({lista->FieldByName("SEQUENCIAL_ROMANEIO")->Value(), lista->FieldByName("SEQUENCIAL_PEDIDO")->Value(),
                              lista->FieldByName("SEQUENCIAL_NOTA_SAIDA")->Value(), Variant(Txt(lista, "REENTREGA"))});
    for (const auto& l : linhas) {
        try {
            if (db && !db->InTransaction()) db->StartTransaction();
            TIntegracoesEdoc::enviarReclassificacaoWebhook(l[0].AsString(), "D");
            QueryPtr b = Consulta(
                "BEGIN KODRU_VEN.PKG_NOTA_SAIDA.DESFAZER_FATURAMENTO(:seq_romaneio, :sequencial_pedido); END;");
            b->ParamByName("seq_romaneio")->SetValue(l[0]);
            b->ParamByName("sequencial_pedido")->SetValue(l[1]);
            b->ExecSQL();
            if (l[3].AsString() == "Não" && !l[2].IsNullOrEmpty()) {
                // The units go back to the other exit notes inside this row's transaction, so a
                // later failure of the row leaves nothing of it behind.
                TIntegracoesEdoc::recalcularUnidadesIcmsStRetido(l[2].AsFloat());
                TIntegracoesEdoc::excluirControleICMSSTRetido(l[2].AsFloat());
            }
            if (db && db->InTransaction()) db->Commit();
        } catch (const std::exception&) {
            if (db && db->InTransaction()) db->Rollback();
            habilitarBotoes(true, true);
            remarcarSelecaoNFe(selecionarNFe());
            throw;
        }
    }
    MessageDlg("Processamento Concluído!", mtInformation, {mbOK});
    remarcarSelecaoNFe(selecionarNFe());
    habilitarBotoes(true, true);
}

// The marked CT-es of the trip tab back to before their invoicing; the ones done before a failure
// stay undone (each call commits).
void TF_eDoc::btnDesfazerFaturamentoCTeClick(TObject*) {
    VerificaPermissaoCTe();
    TQuery* sel = selecionarCTe();
    verificaSelecaoFaturamento(sel);
    if (MessageDlg("Deseja desfazer o faturamento do(s) CTe(s) selecionado(s)?", mtConfirmation, {mbYes, mbNo}) != mrYes)
        Abort();
    habilitarBotoes(false, false);
    // The trip tab's own list, whatever other lists the screen shows.
    TQuery* lista = Q_Viagem;
    try {
        for (lista->First(); !lista->Eof(); lista->Next())
            if (Txt(lista, "SEL") == "1")
                edoc_cte::DesfaturarCTe(v_sequencial_romaneio_viagem > 0, Q_Viagem->FieldByName("ID_CTE_VIAGEM")->AsFloat(),
                              lista->FieldByName("ID_CTE")->AsFloat());
    } catch (const std::exception&) {
        habilitarBotoes(true, true);
        remarcarSelecaoCTe(sel);
        throw;
    }
    MessageDlg("Processamento Concluído!", mtInformation, {mbOK});
    remarcarSelecaoNFe(selecionarNFe());
    habilitarBotoes(true, true);
}

void TF_eDoc::btnExportaRomaneioExcelClick(TObject*) {
    if (Q_Romaneio->Active() && !Q_Romaneio->IsEmpty()) ExportaGrid(cxGridRomaneio);
}

// ---------------------------------------------------------------- carriers' notices

void TF_eDoc::EnviarEmailTransportadora(TQuery* sel) {
    LimpaClausulaIn(15);
    for (sel->First(); !sel->Eof(); sel->Next())
        if (Txt(sel, "SITUACAO") == "A") InsereClausulaIn(15, sel->FieldByName("ID_NOTA_FISCAL")->Value());
    sel->Last();
    const Variant empresa = sel->IsEmpty() ? Variant() : sel->FieldByName("CODIGO_EMPRESA")->Value();
    const Variant chave = sel->IsEmpty() ? Variant() : sel->FieldByName("ID_NOTA_FISCAL")->Value();
    QueryPtr t = Consulta(kSqlTransportadora);
    t->Open();
    if (t->IsEmpty()) return;
    exibirLog("Enviando e-mail para Transportadora ...", clBlack);
    t->First();
    while (!t->Eof()) {
        const std::string romaneio = Txt(t.get(), "SEQUENCIAL_ROMANEIO"), transportadora = Txt(t.get(), "RAZAO_SOCIAL");
        QueryPtr texto = Consulta("SELECT assunto, mensagem, id_processo_notificacao FROM kodru.auto_texto "
                                  "WHERE id_auto_texto = :id");
        texto->ParamByName("id")->SetValue(t->FieldByName("ID_AUTO_TEXTO")->Value());
        texto->Open();
        QueryPtr enderecos = Consulta(
            "SELECT e.email destino, p.mail_faturamento_saida remetente, p.razao_social FROM kodru_ven.entidade_email e, "
            "kodru_ven.transportadora t, kodru_fis.empresa p WHERE t.sequencial_transportadora = :transportadora "
            "AND e.id_entidade = t.id_entidade AND p.codigo_empresa = :codigo_empresa");
        enderecos->ParamByName("transportadora")->SetValue(t->FieldByName("SEQUENCIAL_TRANSPORTADORA")->Value());
        enderecos->ParamByName("codigo_empresa")->SetValue(empresa);
        enderecos->Open();
        auto preenche = [&](std::string s) {
            s = Substitui(s, "<placa_veiculo>", Txt(t.get(), "PLACA_VEICULO"));
            s = Substitui(s, "<sequencial_romaneio>", romaneio);
            s = Substitui(s, "<razao_social_empresa>", Txt(enderecos.get(), "RAZAO_SOCIAL"));
            return Substitui(s, "<razao_social_transportadora>", transportadora);
        };
        const std::string assunto = preenche(Txt(texto.get(), "ASSUNTO"));
        std::string mensagem = preenche(Txt(texto.get(), "MENSAGEM"));
        std::string notas;
        int contadas = 0;
        while (!t->Eof() && Txt(t.get(), "SEQUENCIAL_ROMANEIO") == romaneio && contadas < 10) {
            notas += "     Pedido: " + Txt(t.get(), "SEQUENCIAL_PEDIDO") + "\r\n     Nota: " + Txt(t.get(), "NOTA_SAIDA") +
                     "\r\n     Data: " + FormatDateTime("dd/mm/yyyy", t->FieldByName("DATA_EMISSAO")->AsDateTime()) +
                     "\r\n     Chave de Acesso: " + Txt(t.get(), "CHAVE_ACESSO") + "\r\n     Peso Bruto: " +
                     t->FieldByName("PESO_BRUTO")->DisplayText() + " Kg \r\n     Valor Total: R$ " +
                     t->FieldByName("VALOR_TOTAL")->DisplayText() + "\r\n\r\n";
            ++contadas;
            t->Next();
        }
        if (contadas == 10 && !t->Eof() && Txt(t.get(), "SEQUENCIAL_ROMANEIO") == romaneio) notas += "CONTINUE...";
        mensagem = Substitui(mensagem, "<lista_dados_notas>", notas);
        if (texto->IsEmpty()) {
            exibirLog("Texto de E-mail da Transportadora (" + transportadora + ") não configurado!", clBlack);
            continue;
        }
        if (enderecos->IsEmpty()) {
            exibirLog("Nenhum e-mail da Transportadora (" + transportadora + ") configurado!", clBlack);
            continue;
        }
        bool enviado = false;
        for (enderecos->First(); !enderecos->Eof(); enderecos->Next()) {
            try {
                QueryPtr i = Consulta(
                    "BEGIN INSERT INTO kodru.notificacao (id_notificacao, id_processo_notificacao, data_criacao, "
                    "usuario_criacao, tipo, remetente, destinatario, assunto, mensagem, enviado, tabela, chave, codigo_empresa) "
                    "VALUES (kodru.sq_notificacao.NEXTVAL, :processo, TRUNC(SYSDATE), TRIM(USER), 'E', :remetente, "
                    ":destinatario, :assunto, :mensagem, 0, 'KODRU_NFE.NOTA_FISCAL', :chave, :codigo_empresa); COMMIT; END;");
                i->ParamByName("processo")->SetValue(texto->FieldByName("ID_PROCESSO_NOTIFICACAO")->Value());
                i->ParamByName("remetente")->SetValue(enderecos->FieldByName("REMETENTE")->Value());
                i->ParamByName("destinatario")->SetValue(enderecos->FieldByName("DESTINO")->Value());
                i->ParamByName("assunto")->SetAsString(assunto);
                i->ParamByName("mensagem")->SetAsMemo(mensagem);
                i->ParamByName("chave")->SetValue(chave);
                i->ParamByName("codigo_empresa")->SetValue(empresa);
                i->ExecSQL();
                enviado = true;
            } catch (const std::exception&) {
                exibirLog("Erro ao enviar email. Verifique os dados do Remetente e/ou Destinatário", clBlack);
            }
        }
        if (enviado)
            exibirLog("E-mail do Romaneio (" + romaneio + ") enviado para Transportadora (" + transportadora + ").", clBlack);
    }
    exibirLog("Envio de email para Transportadora finalizado.", clBlack);
}
