/*
 * Runs the outside services tied to an invoice's life: supplier credit, card payments, trip
 * monitoring, traceability and a reclassification webhook, plus some lookups and the upkeep of the
 * ICMS-ST control. Most steps take no invoice argument: they read the selection from key list 1,
 * or loads from key list 14, which must be filled first. They report through the log and
 * processamento callbacks of ctx_. Monitoring and traceability calls go through the replaceable
 * functions of ServicosIntegracaoEdoc. Batch steps mostly log a failure and go on to the next row,
 * while the pre-authorisation check, the supplier cancellation and the webhook throw to the
 * caller.
 */
#include "src/edoc/U_eDocIntegracoes.h"

#include <memory>

#include "platform/data/DBTables.h"
#include "platform/rtl/SysUtils.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Fiscal.h"
#include "src/edoc/Webhooks.API.Reclassificacao.h"
#include "src/integrations/Cielo.API.Checkout.h"
#include "src/integrations/U_IntegracaoMonitoramento.h"
#include "src/integrations/U_IntegracaoMonitoramentoViagens.h"
#include "src/integrations/U_IntegracaoSafeTraceExporta.h"
#include "src/core/U_Consulta.h"

namespace {

using vs::dados::QueryPtr;

using vs::dados::Consulta;

using vs::dados::Txt;

// Only writes the message; the caller must skip the load itself, as the callers here do with
// continue.
void Indisponivel(const TContextoIntegracaoEdoc& c, const std::string& integracao) {
    if (c.log) c.log("A integração " + integracao + " não está disponível nesta versão.", clRed);
}

// With filtrarAutorizada 0 the situation does not matter. With 1 an invoice must be authorised
// ('A'), except that emission form 5 also passes as 'P' when the client's credit type has
// supplier_envio_nfe_fsda = 1. So a 'P' invoice of form 5 is taken with that flag and left out
// without it. DISTINCT keeps an invoice from being sent twice when the joins repeat it.
const char* kSqlSupplierPayClientes =
    "SELECT DISTINCT n.id_nota_fiscal, n.especie || ' ' || n.numero_documento documento "
    "FROM kodru_nfe.nota_fiscal n, kodru_mat.nota_saida s, kodru_fin.cliente c, kodru_fin.tipo_analise_credito t "
    "WHERE n.id_nota_fiscal IN (SELECT numero FROM kodru.clausula_in WHERE chave = 1) "
    "AND s.id_nota_fiscal = n.id_nota_fiscal AND c.codigo_cliente = s.codigo_cliente "
    "AND c.forma_analise_credito = '2' AND t.forma_analise_credito = c.forma_analise_credito "
    "AND (:filtrarAutorizada = 0 OR (n.situacao = 'A' AND NVL(n.forma_emissao, 1) <> 5) "
    "  OR (n.situacao = 'A' AND n.forma_emissao = 5 AND NVL(t.supplier_envio_nfe_fsda, 0) = 0) "
    "  OR (n.situacao IN ('P', 'A') AND n.forma_emissao = 5 AND t.supplier_envio_nfe_fsda = 1)) "
    "ORDER BY n.id_nota_fiscal";

// Takes authorised invoices whose order is charged by card ('CT') through the API integration. The
// invoice's own total comes first; the outgoing note's total is used when that one is null.
const char* kSqlVendasCartao =
    "SELECT DISTINCT n.id_nota_fiscal, n.especie || ' ' || n.numero_documento documento, s.sequencial_pedido, "
    "NVL(n.valor_total, s.valor_total) valor_total "
    "FROM kodru_nfe.nota_fiscal n, kodru_mat.nota_saida s, kodru_ven.pedido p, kodru_fin.especie_cobranca e "
    "WHERE n.id_nota_fiscal IN (SELECT numero FROM kodru.clausula_in WHERE chave = 1) AND n.situacao = 'A' "
    "AND s.id_nota_fiscal = n.id_nota_fiscal AND p.sequencial_pedido = s.sequencial_pedido "
    "AND e.id_especie_cobranca = p.id_especie_cobranca AND e.tipo = 'CT' AND e.tipo_integracao_api = 1 "
    "ORDER BY n.id_nota_fiscal";

// Newest first, because the caller reads the first row alone. DECODE names the statuses 1 to 7 and
// labels any other value, null included, as Chargeback.
const char* kSqlHistoricoCartao =
    "SELECT vigencia_autorizacao, valor, status, DECODE(status, 1, 'Pendente', 2, 'Pago', 3, 'Negado', 4, 'Expirado', "
    "5, 'Cancelado', 6, 'Não Finalizado', 7, 'Autorizado', 'Chargeback') descricao_status "
    "FROM kodru_ven.historico_transacao_cartao WHERE sequencial_pedido = :sequencial_pedido AND operacao = 'F' "
    "ORDER BY data DESC";

// One row per load of the selected notes (the master load of a transhipment).
const char* kSqlRomaneioMonitoramento =
    "SELECT NVL(MAX(t.utiliza_sistema_monitoramento), 0) utiliza_sistema_monitoramento, x.sequencial_romaneio, "
    "(SELECT COUNT(*) FROM kodru_mat.nota_saida p WHERE p.sequencial_romaneio = x.sequencial_romaneio "
    "  AND NVL(p.situacao, 'G') = 'G') possui_nota_pendentes, "
    "(SELECT COUNT(*) FROM kodru_mat.nota_saida p WHERE p.sequencial_romaneio = x.sequencial_romaneio "
    "  AND p.situacao = 'I') possui_nota_aprovadas, "
    "NVL(MAX(r.status_monitoramento), 'P') status_monitoramento, MAX(r.protocolo_envio_moni) protocolo_envio_moni "
    "FROM (SELECT DISTINCT CASE WHEN NVL(r0.transbordo_carga, 0) = 1 AND r0.sequencial_romaneio_master IS NOT NULL "
    "  THEN r0.sequencial_romaneio_master ELSE r0.sequencial_romaneio END sequencial_romaneio "
    "  FROM kodru_mat.nota_saida s, kodru_ven.romaneio r0 "
    "  WHERE s.id_nota_fiscal IN (SELECT numero FROM kodru.clausula_in WHERE chave = 1) "
    "  AND r0.sequencial_romaneio = s.sequencial_romaneio) x, kodru_ven.romaneio r, kodru_ven.transportadora t "
    "WHERE r.sequencial_romaneio = x.sequencial_romaneio AND t.sequencial_transportadora(+) = r.sequencial_transportadora "
    "GROUP BY x.sequencial_romaneio ORDER BY x.sequencial_romaneio";

// A load enters when at least one of its selected notes is in situation 'I' and belongs to a
// client with the service active. Notes outside the selection are not looked at.
const char* kSqlRomaneioSafeTrace =
    "SELECT DISTINCT s.sequencial_romaneio FROM kodru_mat.nota_saida s, kodru_fin.cliente c "
    "WHERE s.id_nota_fiscal IN (SELECT numero FROM kodru.clausula_in WHERE chave = 1) AND s.situacao = 'I' "
    "AND c.codigo_cliente = s.codigo_cliente AND c.ativo_safe_trace = 1 ORDER BY s.sequencial_romaneio";

// Key list 14 holds load numbers, not invoice ids as key list 1 does. The join with the notes only
// serves to reach the company's parameters, and DISTINCT folds it back: a load with three notes of
// one company gives one row.
const char* kSqlRomaneioMonitoramentoViagem =
    "SELECT DISTINCT r.sequencial_romaneio, NVL(r.status_monitoramento, 'P') status_monitoramento, "
    "(SELECT COUNT(*) FROM kodru_mat.nota_saida p WHERE p.sequencial_romaneio = r.sequencial_romaneio "
    "  AND NVL(p.situacao, 'G') = 'G') possui_nota_pendentes "
    "FROM kodru_ven.romaneio r, kodru_mat.nota_saida s, kodru_ven.parametros v "
    "WHERE r.sequencial_romaneio IN (SELECT numero FROM kodru.clausula_in WHERE chave = 14) "
    "AND s.sequencial_romaneio = r.sequencial_romaneio AND v.codigo_empresa = s.codigo_empresa "
    "AND NVL(v.utiliza_monitoramento_viagem, 0) = 1 AND v.layout_integracao IN ('T', 'A') "
    "ORDER BY r.sequencial_romaneio";

}  // namespace

// The set is built on the first call and returned by reference, so a function replaced or emptied
// by one caller is what later callers get. That is why each sender tests its function before use.
TServicosIntegracaoEdoc& ServicosIntegracaoEdoc() {
    static TServicosIntegracaoEdoc s = [] {
        TServicosIntegracaoEdoc d;
        // The sent and returned texts are dropped; the caller sees just the code and the message.
        d.EnviaViagemRavex = [](int romaneio, double empresa, int& codigo, std::string& mensagem) {
            std::string envio, retorno;
            EnviaViagemRavex(envio, retorno, codigo, empresa, romaneio, true, mensagem);
        };
        // This service has no result code here, so the caller can learn of a failure only through
        // an exception.
        d.EnviaRomaneioSafeTrace = [](int romaneio, double empresa) {
            std::string xml;
            EnviaRomaneioSafeTrace(xml, true, empresa, romaneio);
        };
        // The load is passed as a number by the caller and turned into text for the service.
        d.CancelaViagemRavex = [](int protocolo, int romaneio, double empresa, int& codigo, std::string& mensagem) {
            std::string xml;
            CancelaViagemRavex(protocolo, std::to_string(romaneio), "", empresa, xml, codigo, true, mensagem);
        };
        // The monitoring form driven unseen, as its send button would run it.
        d.EnviaIntegracaoMonitoramento = [](int romaneio, double empresa, std::string& retorno) {
            // The form has no owner and is released when the function ends, also on an exception.
            // Company and load are set before FormShow, which is called by hand because the form
            // is not displayed, and the send handler runs after it. The result is then read back
            // from the form: the memo gives the text, vViagemFaturada the success.
            std::unique_ptr<TF_IntegracaoMonitoramentoViagens, TComponentFree> f(new TF_IntegracaoMonitoramentoViagens(nullptr));
            f->vCodigoEmpresa = static_cast<int>(empresa);
            f->vSequencialRomaneio = romaneio;
            f->FormShow(f.get());
            f->btn_EnviaClick(f->btn_Envia);
            retorno = Trim(f->memoRetorno->Lines()->Text());
            return f->vViagemFaturada;
        };
        return d;
    }();
    return s;
}

// ---------------------------------------------------------------- Supplier Pay

void TIntegracoesEdoc::passoSupplierPay(int filtrar, const std::string& abertura, const std::string& procedimento,
                                        const std::string& sucesso, bool processamento, bool levanta) {
    // Common loop of the three supplier steps, one procedure call per invoice. With levanta set,
    // the first failure is thrown and the remaining invoices are not tried; otherwise it is logged
    // and the loop goes on.
    QueryPtr q = Consulta(kSqlSupplierPayClientes);
    q->ParamByName("filtrarAutorizada")->SetAsInteger(filtrar);
    q->Open();
    for (q->First(); !q->Eof(); q->Next()) {
        const int id = q->FieldByName("ID_NOTA_FISCAL")->AsInteger();
        try {
            ctx_.log(abertura + Txt(q.get(), "DOCUMENTO"), clBlack);
            // A procedure name cannot be a bind variable, so it is joined into the text; the
            // callers pass fixed literals. The invoice id is bound.
            QueryPtr b = Consulta("BEGIN kodru_ven.pkg_supplier_pay." + procedimento + "(:p_id_nota_fiscal); END;");
            b->ParamByName("p_id_nota_fiscal")->SetAsInteger(id);
            b->ExecSQL();
            if (levanta) ctx_.log("", clGreen);
            ctx_.log(sucesso, clGreen);
        } catch (const std::exception& e) {
            // Leaves before the lines below, so a step that throws neither marks the invoice nor
            // logs the error itself; the caller has to show it.
            if (levanta) throw Exception(TraduzMensagemErro(e.what()));
            if (processamento && ctx_.processamento) ctx_.processamento(id);
            ctx_.log(TraduzMensagemErro(e.what()), clRed);
        }
    }
}

// Takes the selected invoices in any situation (filter 0) and throws on failure, so the caller can
// stop before going further.
void TIntegracoesEdoc::validarPreAutorizacaoSupplierPay() {
    passoSupplierPay(0, "Supplier Pay - Validando Pré-Autorizações...", "revalidarpreautorizacao",
                     "Supplier Pay - Pré-Autorizações - Ok", false, true);
}

// Works on the filtered invoices (filter 1). A failed one is handed to processamento and logged,
// and the next is still sent.
void TIntegracoesEdoc::enviarFaturamentoSupplierPay() {
    passoSupplierPay(1, "Supplier Pay - Enviando Faturamento ...", "enviarfaturamento", "Supplier Pay - Faturamento OK",
                     true, false);
}

// The mildest of the three: a failure is written to the log, with no mark on the invoice and no
// exception.
void TIntegracoesEdoc::solicitarBoletosSupplierPay() {
    passoSupplierPay(1, "Supplier Pay - Solicitando Boletos ...", "solicitarboletos", "Supplier Pay - Boletos Ok", false,
                     false);
}

// The query is a guard. It finds the invoice only if it is cancelled, its order has a supplier
// transaction code, and supplier_pay_data_cancelada is still empty; otherwise the method returns
// without a word. A repeated call after that date is filled therefore does nothing.
void TIntegracoesEdoc::cancelarSupplierPay(int id) {
    QueryPtr q = Consulta(
        "SELECT n.id_nota_fiscal FROM kodru_nfe.nota_fiscal n, kodru_mat.nota_saida s, kodru_ven.pedido p, "
        "kodru_fin.cliente c WHERE n.id_nota_fiscal = :id_nota_fiscal AND s.id_nota_fiscal = n.id_nota_fiscal "
        "AND p.sequencial_pedido = s.sequencial_pedido AND p.supplier_codigo_transacao IS NOT NULL "
        "AND n.data_cancelamento IS NOT NULL AND n.supplier_pay_data_cancelada IS NULL "
        "AND c.codigo_cliente = s.codigo_cliente AND c.forma_analise_credito = '2'");
    q->ParamByName("id_nota_fiscal")->SetAsInteger(id);
    q->Open();
    if (q->IsEmpty()) return;
    // May come back null, so each use below tests it first.
    TDatabase* db = TDatabase::FindDatabase("Data_Base");
    try {
        ctx_.log("Supplier Pay - Solicitando Cancelamento ...", clBlack);
        // Starts a transaction only when none is open. One that the caller opened is joined, and
        // the Commit or Rollback below ends it too.
        if (db && !db->InTransaction()) db->StartTransaction();
        QueryPtr b = Consulta("BEGIN kodru_ven.pkg_supplier_pay.cancelarfaturamento(:p_id_nota_fiscal); END;");
        b->ParamByName("p_id_nota_fiscal")->SetAsInteger(id);
        b->ExecSQL();
        if (db && db->InTransaction()) db->Commit();
        ctx_.log("Supplier Pay - Cancelamento Ok", clGreen);
    } catch (const std::exception& e) {
        // Nothing of the failed request stays open on the main connection.
        if (db && db->InTransaction()) db->Rollback();
        // Called after the rollback, so that nothing it writes is undone by it. The exception then
        // tells the caller that the supplier did not accept the cancellation.
        if (ctx_.processamento) ctx_.processamento(id);
        throw Exception(TraduzMensagemErro(e.what()));
    }
}

// ---------------------------------------------------------------- card payments

void TIntegracoesEdoc::consultarPagamentoCartao() {
    // Checks that the card authorisation still covers each invoice. A refusal is not thrown: the
    // invoice goes to processamento and the reason to the log, so the caller has to look there. An
    // invoice that passes leaves no line of its own beyond the opening one. Both callbacks must be
    // set, as they are called without a test.
    QueryPtr q = Consulta(kSqlVendasCartao);
    q->Open();
    // Returns before the payment client is created, so a selection without card sales does not
    // touch it.
    if (q->IsEmpty()) return;
    TCieloCheckout cielo;
    for (q->First(); !q->Eof(); q->Next()) {
        const int id = q->FieldByName("ID_NOTA_FISCAL")->AsInteger();
        const std::string pedido = Txt(q.get(), "SEQUENCIAL_PEDIDO");
        try {
            ctx_.log("Integração Vendas Cartão - Consultando Pagamento ..." + Txt(q.get(), "DOCUMENTO"), clBlack);
            std::string json;
            const std::string r = cielo.ConsultarPagamentoCheckoutOrderNumber(pedido, json);
            // Any answer but OK is an error text; throwing it sends it through the same handling
            // as a failed call.
            if (r != "OK") throw Exception(r);
            // Read after the service answered, so the newest history row is judged as it stands at
            // that point.
            QueryPtr h = Consulta(kSqlHistoricoCartao);
            h->ParamByName("sequencial_pedido")->SetValue(q->FieldByName("SEQUENCIAL_PEDIDO")->Value());
            h->Open();
            h->First();
            const int status = h->IsEmpty() ? 0 : h->FieldByName("STATUS")->AsInteger();
            // No history, no validity date and a date already past are treated alike, as expired.
            // The emptiness test comes first, so the fields are not read without a row. The time
            // compared is the server's, not the workstation's.
            if (h->IsEmpty() || h->FieldByName("VIGENCIA_AUTORIZACAO")->IsNull() ||
                DataHoraServidor() > h->FieldByName("VIGENCIA_AUTORIZACAO")->AsDateTime()) {
                ctx_.processamento(id);
                ctx_.log("A Pré Autorização do Cartão de Crédito do Pedido " + pedido + " expirou!", clRed);
            } else if (status != 2 && status != 7) {
                // Statuses 2 (Pago) and 7 (Autorizado) are accepted. A valid authorisation with
                // status 3 ends here and is logged as Negado.
                ctx_.processamento(id);
                ctx_.log("A Pré Autorização do Cartão de Crédito do Pedido " + pedido + " está com status (" +
                             Txt(h.get(), "DESCRICAO_STATUS") + ")",
                         clRed);
            } else if (q->FieldByName("VALOR_TOTAL")->AsFloat() > h->FieldByName("VALOR")->AsFloat()) {
                // Only an excess is refused: an invoice of 1,050.00 against 1,000.00 authorised
                // stops here, while 1,000.00 or less passes.
                ctx_.processamento(id);
                ctx_.log("O Valor da Nota Fiscal (" + FormatFloat("#,##0.00", q->FieldByName("VALOR_TOTAL")->AsFloat()) +
                             ") ultrapassa o valor Pré Autorizado no Cartão de Crédito (" +
                             FormatFloat("#,##0.00", h->FieldByName("VALOR")->AsFloat()) + ")",
                         clRed);
            }
        } catch (const std::exception& e) {
            ctx_.processamento(id);
            ctx_.log(TraduzMensagemErro(e.what()), clRed);
        }
    }
}

// Uses the same selection as consultarPagamentoCartao but does not repeat its checks on validity,
// status and amount. Each invoice has its own try block, so one refused capture does not hold back
// the others.
void TIntegracoesEdoc::capturarTransacaoCartao() {
    QueryPtr q = Consulta(kSqlVendasCartao);
    q->Open();
    if (q->IsEmpty()) return;
    TCieloCheckout cielo;
    for (q->First(); !q->Eof(); q->Next()) {
        const int id = q->FieldByName("ID_NOTA_FISCAL")->AsInteger();
        try {
            ctx_.log("Integração Vendas Cartão - Atualizando valor da transação ..." + Txt(q.get(), "DOCUMENTO"), clBlack);
            std::string json;
            const std::string r = cielo.CapturarTransacao(Txt(q.get(), "SEQUENCIAL_PEDIDO"), json);
            if (r != "OK") throw Exception(r);
            ctx_.log("Integração Vendas Cartão - Transação OK", clGreen);
        } catch (const std::exception& e) {
            ctx_.processamento(id);
            ctx_.log(TraduzMensagemErro(e.what()), clRed);
        }
    }
}

// ---------------------------------------------------------------- monitoring and traceability

void TIntegracoesEdoc::enviarXMLMonitoramento() {
    // The query returns loads, not invoices, and puts the master in place of a transhipment load:
    // if load 12 belongs to master 10, the row is 10 and the note counts are those of load 10.
    QueryPtr q = Consulta(kSqlRomaneioMonitoramento);
    q->Open();
    for (q->First(); !q->Eof(); q->Next()) {
        // A load is sent once its carrier uses monitoring, none of its notes is pending and its
        // status is still 'P'. With four notes done and one in situation 'G' or null, it waits for
        // a later run.
        if (q->FieldByName("UTILIZA_SISTEMA_MONITORAMENTO")->AsInteger() != 1 ||
            q->FieldByName("POSSUI_NOTA_PENDENTES")->AsInteger() > 0 || Txt(q.get(), "STATUS_MONITORAMENTO") != "P")
            continue;
        const std::string romaneio = Txt(q.get(), "SEQUENCIAL_ROMANEIO");
        try {
            ctx_.log(" ", clBlack);
            ctx_.log("Iniciando o envio do XML da Viagem... Romaneio: " + romaneio, clBlack);
            auto& envia = ServicosIntegracaoEdoc().EnviaViagemRavex;
            if (!envia) {
                Indisponivel(ctx_, "de envio da viagem ao monitoramento");
                continue;
            }
            // Starts at 0, which counts as failure: the service must set a positive code for the
            // trip to be taken as sent.
            int codigo = 0;
            std::string mensagem;
            envia(q->FieldByName("SEQUENCIAL_ROMANEIO")->AsInteger(), ctx_.empresa(), codigo, mensagem);
            if (codigo <= 0) {
                ctx_.log("Erro: " + mensagem, clRed);
            } else {
                ctx_.log("Envio do XML Concluído!", clGreen);
                ctx_.log(mensagem, clGreen);
            }
        } catch (const std::exception& e) {
            // Caught inside the loop so that the remaining loads are still tried.
            ctx_.log("Falha ao enviar o XML da Viagem Monitoramento do Romaneio: " + romaneio + ". Erro: " + e.what(), clRed);
        }
    }
}

// Mirror of the sending: the status must be 'A' or 'M', and no note of the load may be pending or
// approved ('I'). While one approved note remains, the trip stays active; when the last one is
// gone, it is cancelled.
void TIntegracoesEdoc::cancelarMonitoramento() {
    QueryPtr q = Consulta(kSqlRomaneioMonitoramento);
    q->Open();
    for (q->First(); !q->Eof(); q->Next()) {
        const std::string status = Txt(q.get(), "STATUS_MONITORAMENTO");
        if (q->FieldByName("UTILIZA_SISTEMA_MONITORAMENTO")->AsInteger() != 1 ||
            q->FieldByName("POSSUI_NOTA_PENDENTES")->AsInteger() > 0 || (status != "A" && status != "M") ||
            q->FieldByName("POSSUI_NOTA_APROVADAS")->AsInteger() > 0)
            continue;
        const std::string romaneio = Txt(q.get(), "SEQUENCIAL_ROMANEIO");
        try {
            ctx_.log("", clBlack);
            ctx_.log("Iniciando o cancelamento da Integração da Viagem...", clBlack);
            auto& cancela = ServicosIntegracaoEdoc().CancelaViagemRavex;
            if (!cancela) {
                Indisponivel(ctx_, "de cancelamento da viagem no monitoramento");
                continue;
            }
            int codigo = 0;
            std::string mensagem;
            // The service is addressed by the protocol stored on the load, with the load number
            // beside it.
            cancela(q->FieldByName("PROTOCOLO_ENVIO_MONI")->AsInteger(), q->FieldByName("SEQUENCIAL_ROMANEIO")->AsInteger(),
                    ctx_.empresa(), codigo, mensagem);
            if (codigo <= 0) {
                ctx_.log("Erro: " + mensagem, clRed);
            } else {
                ctx_.log("Integração Viagem Cancelada! " + mensagem, clGreen);
                ctx_.log(mensagem, clGreen);
            }
        } catch (const std::exception& e) {
            ctx_.log("Falha ao enviar o XML da Viagem Monitoramento do Romaneio: " + romaneio + ". Erro: " + e.what(), clRed);
        }
    }
}

// Unlike the Ravex sending, neither a monitoring status nor pending notes hold a load back. A call
// that returns without an exception counts as success.
void TIntegracoesEdoc::enviarXMLSafeTrace() {
    QueryPtr q = Consulta(kSqlRomaneioSafeTrace);
    q->Open();
    for (q->First(); !q->Eof(); q->Next()) {
        const std::string romaneio = Txt(q.get(), "SEQUENCIAL_ROMANEIO");
        ctx_.log(" ", clBlack);
        ctx_.log("Iniciando o envio do XML da Safe Trace... Romaneio: " + romaneio, clBlack);
        auto& envia = ServicosIntegracaoEdoc().EnviaRomaneioSafeTrace;
        if (!envia) {
            Indisponivel(ctx_, "Safe Trace");
            continue;
        }
        try {
            envia(q->FieldByName("SEQUENCIAL_ROMANEIO")->AsInteger(), ctx_.empresa());
            ctx_.log("Envio do XML Concluído!", clGreen);
        } catch (const std::exception& e) {
            // A load the service refused is reported so that it can be sent again.
            ctx_.log("Falha ao enviar o XML da Safe Trace do Romaneio: " + romaneio + ". Erro: " + e.what(), clRed);
        }
    }
}

// The two flags belong to the caller, but the last step is decided here by the company's
// parameters. It reads key list 14, so that list must be filled as well as key list 1 before this
// runs.
void TIntegracoesEdoc::monitoramentoAposEnvioNFe(bool monitoramento, bool safeTrace) {
    if (monitoramento) enviarXMLMonitoramento();
    if (safeTrace) enviarXMLSafeTrace();
    QueryPtr q = Consulta("SELECT COUNT(*) FROM kodru_ven.parametros WHERE codigo_empresa = :codigo_empresa "
                          "AND NVL(utiliza_monitoramento_viagem, 0) = 1 AND layout_integracao IN ('T', 'A')");
    q->ParamByName("codigo_empresa")->SetAsFloat(ctx_.empresa());
    q->Open();
    if (q->Fields.Fields(0)->AsInteger() > 0) enviarIntegracaoMonitoramento();
}

// Covers the monitoring chosen by the company's parameters, whereas enviarXMLMonitoramento depends
// on the carrier's setting.
void TIntegracoesEdoc::enviarIntegracaoMonitoramento() {
    QueryPtr q = Consulta(kSqlRomaneioMonitoramentoViagem);
    q->Open();
    if (q->IsEmpty()) return;
    ctx_.log("Iniciando Integração", clBlack);
    for (q->First(); !q->Eof(); q->Next()) {
        const std::string status = Trim(Txt(q.get(), "STATUS_MONITORAMENTO"));
        // Text that is not a number must not pass as zero, so the conversion result is tested too.
        // Status 'P' and '0' are sent, '5' and 'A' are skipped; a null status arrives as 'P' from
        // the query.
        double numero = -1;
        const bool numerico = TryStrToFloat(status, numero);
        if (q->FieldByName("POSSUI_NOTA_PENDENTES")->AsInteger() > 0 || !(status == "P" || (numerico && numero == 0)))
            continue;
        const std::string romaneio = Txt(q.get(), "SEQUENCIAL_ROMANEIO");
        try {
            ctx_.log(" ", clBlack);
            auto& envia = ServicosIntegracaoEdoc().EnviaIntegracaoMonitoramento;
            if (!envia) {
                Indisponivel(ctx_, "de monitoramento de viagens");
                continue;
            }
            std::string retorno;
            // The returned flag decides the outcome; retorno carries the service's text in both
            // cases, as confirmation or as error.
            if (envia(q->FieldByName("SEQUENCIAL_ROMANEIO")->AsInteger(), ctx_.empresa(), retorno)) {
                ctx_.log("Envio da Integração Concluída!", clGreen);
                ctx_.log(retorno, clGreen);
            } else {
                ctx_.log("Erro: " + retorno, clRed);
            }
        } catch (const std::exception& e) {
            ctx_.log("Falha ao enviar o integração da Viagem Monitoramento do Romaneio: " + romaneio + ". Erro: " + e.what(),
                     clRed);
        }
    }
}

// ---------------------------------------------------------------- webhook, ICMS-ST control

bool TIntegracoesEdoc::acertoAbateFechado(int id) {
    // The id is that of the cattle purchase order, not of an invoice. The query goes from its
    // settlement to the settled lots, and from there to the slaughter record of the same date that
    // contains the lot. One record that is closed and not in situation 'A' is enough for true; a
    // null situation counts as not 'A'.
    QueryPtr q = Consulta(
        "SELECT COUNT(*) FROM kodru_pcp.sigsif_apuracao_abate_lote sl, kodru_pec.acerto a, kodru_pec.acerto_lote al, "
        "kodru_pec.lote_abate la, kodru_pcp.sigsif_apuracao_abate s WHERE a.id_ordem_compra_gado = :id "
        "AND al.id_acerto = a.id_acerto AND la.id_lote_abate = al.id_lote_abate AND s.data_abate = la.data "
        "AND s.fechamento_data IS NOT NULL AND NVL(s.situacao, ' ') <> 'A' "
        "AND sl.id_sigsif_apuracao_abate = s.id_sigsif_apuracao_abate AND sl.id_lote_abate = la.id_lote_abate");
    q->ParamByName("id")->SetAsInteger(id);
    q->Open();
    return q->Fields.Fields(0)->AsInteger() > 0;
}

// The company's parameter comes first: if it is off, null or has no row, the answer is false even
// when guides exist. COUNT(numero_guia) skips rows without a number, so a guide registered without
// one does not count.
bool TIntegracoesEdoc::existeGuiaRecolhimento(int id, int empresa) {
    QueryPtr p = Consulta("SELECT NVL(MAX(NVL(informar_guia_recolhimento, 0)), 0) FROM kodru_pec.parametro_ordem_compra_gado "
                          "WHERE codigo_empresa = :empresa");
    p->ParamByName("empresa")->SetAsInteger(empresa);
    p->Open();
    if (p->Fields.Fields(0)->AsInteger() != 1) return false;
    QueryPtr q = Consulta("SELECT COUNT(numero_guia) FROM kodru_pec.ordem_compra_guia_rec_icms WHERE id_ordem_compra_gado = :id");
    q->ParamByName("id")->SetAsInteger(id);
    q->Open();
    return q->Fields.Fields(0)->AsInteger() > 0;
}

// Returns 0 when the entry note has no settlement, and the highest order id when there are
// several. MAX yields one row even without matches, so a null test is enough.
int TIntegracoesEdoc::ordemCompraAcerto(int sequencial_nota_entrada) {
    QueryPtr q = Consulta("SELECT MAX(a.id_ordem_compra_gado) FROM kodru_pec.acerto a, kodru_pec.acerto_nota_fiscal n "
                          "WHERE n.id_acerto = a.id_acerto AND n.sequencial_nota_entrada = :seq");
    q->ParamByName("seq")->SetAsInteger(sequencial_nota_entrada);
    q->Open();
    return q->Fields.Fields(0)->IsNull() ? 0 : q->Fields.Fields(0)->AsInteger();
}

// The joins are part of the condition: an item counts only if its entry account leads to a
// product, a material and an EFD item type, and one of its lots points to an existing product.
bool TIntegracoesEdoc::romaneioPossuiPedidoComLote(double romaneio) {
    QueryPtr q = Consulta(
        "SELECT COUNT(*) FROM kodru_ven.pedido p, kodru_ven.item_pedido i, kodru_ven.conta_corrente_produto cc, "
        "kodru_ven.produto pr, kodru_mat.material m, kodru_fis.tipo_item_efd t "
        "WHERE p.sequencial_romaneio = :sequencial_romaneio AND i.sequencial_pedido = p.sequencial_pedido "
        "AND cc.sequencial_conta_corrente = i.seq_conta_corrente_entrada AND pr.sequencial_produto = cc.sequencial_produto "
        "AND m.codigo_material = pr.codigo_material AND t.id_tipo_item_efd = m.id_tipo_item_efd "
        "AND EXISTS (SELECT 1 FROM kodru_ven.item_pedido_lote l, kodru_ven.produto lp "
        "  WHERE l.sequencial_item_pedido = i.sequencial_item_pedido AND lp.sequencial_produto = l.sequencial_produto)");
    q->ParamByName("sequencial_romaneio")->SetAsFloat(romaneio);
    q->Open();
    return q->Fields.Fields(0)->AsInteger() > 0;
}

// Returns 0 for an unknown invoice as well as for a null company. Without an aggregate the query
// may give no row, hence the emptiness test.
double TIntegracoesEdoc::empresaNotaFiscal(double id_nota_fiscal) {
    QueryPtr q = Consulta("SELECT CODIGO_EMPRESA FROM KODRU_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :NOTA");
    q->ParamByName("NOTA")->SetAsFloat(id_nota_fiscal);
    q->Open();
    return q->IsEmpty() || q->Fields.Fields(0)->IsNull() ? 0 : q->Fields.Fields(0)->AsFloat();
}

// Does nothing unless the load has an order with lots and the webhook resource is enabled; the
// second test runs only if the first holds. Failures reach the caller as an exception instead of a
// log line.
void TIntegracoesEdoc::enviarReclassificacaoWebhook(const std::string& romaneio, const std::string& operacao) {
    try {
        double numero = 0;
        // A load that is not a number is looked up as load 0.
        if (!TryStrToFloat(romaneio, numero)) numero = 0;
        if (!romaneioPossuiPedidoComLote(numero) || !RecursoIntegracaoHabilitado("VelmorraWebhooks", "Reclassificacao"))
            return;
        TReclassificacao w;
        std::string resultado;
        const std::string r = w.Post_Reclassificacao(romaneio, operacao, resultado, "N", "FAT");
        // Thrown inside the try on purpose of a single path: a refusal by the service gets the
        // same prefix as a connection error.
        if (r != "OK") throw Exception(r);
    } catch (const std::exception& e) {
        throw Exception("Erro ao comunicar com o WebHooks \r" + std::string(e.what()));
    }
}

// Gives back to the oldest control row the units that this outgoing note had taken. It must run
// before excluirControleICMSSTRetido, since it starts from the note's own rows and finds nothing
// once they are deleted.
void TIntegracoesEdoc::recalcularUnidadesIcmsStRetido(double nota) {
    QueryPtr c = Consulta(
        "SELECT c.sequencial_nota_entrada, c.codigo_material, "
        "(SELECT MAX(i.quantidade) FROM kodru_mat.item_entrada i WHERE i.sequencial_nota_entrada = c.sequencial_nota_entrada "
        "  AND i.codigo_material = c.codigo_material) quantidade "
        "FROM kodru_ven.controle_icmsst_retido c WHERE c.sequencial_nota_saida = :nota ORDER BY c.id_controle_icmsst_retido");
    c->ParamByName("nota")->SetAsFloat(nota);
    c->Open();
    // The first row speaks for the note: without a positive entry note there, nothing is
    // recalculated.
    if (c->IsEmpty() || c->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->AsFloat() <= 0) return;
    for (c->First(); !c->Eof(); c->Next()) {
        // Looks at the other outgoing notes that draw on the same entry note and material. Leaving
        // this note out is what frees its units.
        QueryPtr o = Consulta(
            "SELECT MIN(id_controle_icmsst_retido) primeiro, NVL(SUM(unidades_utilizadas), 0) utilizadas "
            "FROM kodru_ven.controle_icmsst_retido WHERE sequencial_nota_entrada = :entrada AND codigo_material = :material "
            "AND sequencial_nota_saida <> :nota");
        o->ParamByName("entrada")->SetValue(c->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value());
        o->ParamByName("material")->SetValue(c->FieldByName("CODIGO_MATERIAL")->Value());
        o->ParamByName("nota")->SetAsFloat(nota);
        o->Open();
        // MIN is null when no other note uses this entry, so there is no row to carry the balance.
        if (o->FieldByName("PRIMEIRO")->IsNull()) continue;
        // An entry of 100 units of which other notes use 30 and 25 leaves 100 - 55 = 45, written
        // to the row with the lowest id. A balance of zero or below is not written, and that row
        // keeps its former value.
        const double disponiveis = c->FieldByName("QUANTIDADE")->AsFloat() - o->FieldByName("UTILIZADAS")->AsFloat();
        if (disponiveis <= 0) continue;
        QueryPtr u = Consulta("UPDATE kodru_ven.controle_icmsst_retido SET unidades_disponiveis = :disponiveis "
                              "WHERE id_controle_icmsst_retido = :id");
        u->ParamByName("disponiveis")->SetAsFloat(disponiveis);
        u->ParamByName("id")->SetValue(o->FieldByName("PRIMEIRO")->Value());
        u->ExecSQL();
    }
}

// Removes the control rows of one outgoing note; a note without rows raises no error. The block
// holds no commit of its own, unlike the one that marks printed invoices.
void TIntegracoesEdoc::excluirControleICMSSTRetido(double nota) {
    QueryPtr q = Consulta("BEGIN DELETE FROM KODRU_VEN.CONTROLE_ICMSST_RETIDO WHERE SEQUENCIAL_NOTA_SAIDA = :P_NOTA_SAIDA; END;");
    q->ParamByName("P_NOTA_SAIDA")->SetAsFloat(nota);
    q->ExecSQL();
}
