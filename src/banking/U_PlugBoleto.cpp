/*
 * Registers boletos with the PlugBoleto web service, asks for their printed PDFs and keeps the
 * outcome in the database. IncluiBoletosPlugBoleto sends the titles and stores the identifier the
 * service returns in ID_INTEGRACAO_PLUGBOLETO; ConsultaBoletosPlugBoleto later uses that
 * identifier to request the print, download it and store it. Both build a client and pick the
 * environment from the title dataset, then walk its rows with the cursor, so the helpers they call
 * depend on the current row. HTTP errors travel as EPlugBoletoHttp, and the runs record their
 * attempts through GravaHistoricoPlugBoleto.
 */
#include "src/banking/U_PlugBoleto.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/data/DBTables.h"
#include "platform/os/IniFiles.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "src/banking/PixCDPSP.h"
#include "src/banking/UDeDadosParaJSON.h"
#include "src/core/U_DataModule_Library.h"
#include "src/core/U_KODRU.h"

using json = nlohmann::ordered_json;

// One instance shared by the whole program and returned by reference: what a caller changes here
// is seen by later calls.
TConfiguracaoPlugBoleto& ConfiguracaoPlugBoleto() {
    static TConfiguracaoPlugBoleto c;
    return c;
}

// The service's addresses and the software house's credentials are settings: [boletos] of
// velmorra.ini (or of the run's own service settings) takes the place of what the program was given.
TConfiguracaoPlugBoleto ConfiguracaoPlugBoletoEfetiva() {
    // Works on a copy, so the overrides do not alter the shared settings. TimeOutMs and
    // CnpjCedentePadrao are not in the list below and keep the values the program was given. The
    // settings are read again on each call.
    TConfiguracaoPlugBoleto c = ConfiguracaoPlugBoleto();
    LeConfiguracaoServicos("boletos", {{"producao", &c.BaseProducao},
                                       {"sandbox", &c.BaseSandbox},
                                       {"pdf_producao", &c.Base2Producao},
                                       {"pdf_sandbox", &c.Base2Sandbox},
                                       {"cnpj_sh", &c.CnpjSH},
                                       {"token_sh", &c.TokenSH}});
    return c;
}

std::string TServicosPlugBoleto::Base() const {
    const TConfiguracaoPlugBoleto c = ConfiguracaoPlugBoletoEfetiva();
    // Just the exact text "1" selects production; an empty or different value leads to the
    // sandbox.
    return Producao == "1" ? c.BaseProducao : c.BaseSandbox;
}
std::string TServicosPlugBoleto::Base2() const {
    const TConfiguracaoPlugBoleto c = ConfiguracaoPlugBoletoEfetiva();
    return Producao == "1" ? c.Base2Producao : c.Base2Sandbox;
}
std::string TServicosPlugBoleto::ConsultaBoleto() const { return Base() + "/api/v1/boletos"; }
std::string TServicosPlugBoleto::IncluiServicoBoleto() const { return Base() + "/api/v1/boletos/lote"; }
std::string TServicosPlugBoleto::DescartaServicoBoleto() const { return Base() + "/api/v1/boletos/descarta/lote"; }
std::string TServicosPlugBoleto::SolicitandoPDF() const { return Base() + "/api/v1/boletos/impressao/lote"; }
// The finished print is fetched from the second base address, while the request for it in
// SolicitandoPDF goes to the first.
std::string TServicosPlugBoleto::ProtocoloPDF(const std::string& p) const { return Base2() + "/api/v1/boletos/impressao/lote/" + p; }
namespace {
std::string Sandbox() { return ConfiguracaoPlugBoletoEfetiva().BaseSandbox; }
}
std::string TServicosPlugBoleto::GeraArquivoRemessa() const { return Sandbox() + "/api/v1/remessas/lote"; }
std::string TServicosPlugBoleto::GeraArquivoRemessaAlteracao() const { return Sandbox() + "/api/v1/boletos/altera/lote"; }
std::string TServicosPlugBoleto::GeraArquivoRemessaBaixa() const { return Sandbox() + "/api/v1/boletos/baixa/lote"; }
std::string TServicosPlugBoleto::ConsultaRemessaAlteracao() const { return Sandbox() + "/api/v1/boletos/altera/lote/"; }
std::string TServicosPlugBoleto::ConsultaRemessaBaixa() const { return Sandbox() + "/api/v1/boletos/baixa/lote/"; }
std::string TServicosPlugBoleto::UploadArquivoRetornoRemessa() const { return Sandbox() + "/api/v1/retornos"; }
std::string TServicosPlugBoleto::ConsultaArquivoRetornoRemessa() const { return Sandbox() + "/api/v1/retornos/"; }
std::string TServicosPlugBoleto::IncluiContaCorrente() const { return Sandbox() + "/api/v1/cedentes/contas"; }
std::string TServicosPlugBoleto::AlteraContaCorrente() const { return Sandbox() + "/api/v1/cedentes/contas/"; }
std::string TServicosPlugBoleto::IncluiConvenioConta() const { return Sandbox() + "/api/v1/cedentes/contas/convenios"; }
std::string TServicosPlugBoleto::AlteraConvenioConta() const {
    return ConfiguracaoPlugBoletoEfetiva().Base2Sandbox + "/api/v1/cedentes/contas/convenios/";
}

namespace {

// Common path of Get and Post. A status of 400 or more becomes an EPlugBoletoHttp carrying status
// and body, so callers that receive a response know it is below 400.
vs::net::THttpResponse Envia(const TClientePlugBoleto& c, const std::string& metodo, const std::string& url,
                             const std::string& corpo) {
    vs::net::THttpRequest r;
    r.Method = metodo;
    r.Url = url;
    r.Headers = c.Headers;
    r.TimeoutMs = c.TimeOutMs;
    // The service reads its bodies in the ANSI code page.
    if (metodo != "GET") r.Body = Utf8ToWin1252(corpo);
    vs::net::THttpResponse resp = vs::net::THttpClient().Send(r);
    if (resp.StatusCode >= 400) {
        throw EPlugBoletoHttp(resp.StatusCode, resp.Body,
                              "HTTP " + std::to_string(resp.StatusCode) + " " + resp.StatusText + ": " + resp.Body);
    }
    return resp;
}

// A reply as UTF-8 text: the service may answer in its ANSI code page.
std::string Texto(const std::string& corpo) { return IsValidUtf8(corpo) ? corpo : Win1252ToUtf8(corpo); }

// Converts to UTF-8 before parsing, because the JSON parser rejects invalid UTF-8. Malformed text
// leaves as the JSON library's own exception, not as Exception, so a caller that wants to survive
// it must also catch std::exception.
json Objeto(const std::string& corpo) {
    json j = json::parse(Texto(corpo));
    if (!j.is_object()) throw Exception("Resposta do serviço de boletos não é um objeto JSON");
    return j;
}

// Returns a query with no owner component: the caller must take it over, as the callers here do
// with unique_ptr.
TQuery* Q(const std::string& sql) {
    auto* q = new TQuery(nullptr);
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(sql);
    return q;
}

int StatusDe(const EPlugBoletoHttp& e) { return e.Status; }
std::string CorpoDe(const EPlugBoletoHttp& e) { return e.Corpo; }

}  // namespace

vs::net::THttpResponse TClientePlugBoleto::Get(const std::string& Url) const { return Envia(*this, "GET", Url, ""); }
vs::net::THttpResponse TClientePlugBoleto::Post(const std::string& Url, const std::string& Body) const {
    return Envia(*this, "POST", Url, Body);
}

// The headers are taken once from the row the cursor is on, and the client then keeps them for all
// its requests. The default CNPJ applies when the dataset has no CNPJ field; a field that exists
// but is empty is sent as it is.
TClientePlugBoleto CriaClientePlugBoleto(TDataSet* D) {
    TClientePlugBoleto c;
    const TConfiguracaoPlugBoleto cfg = ConfiguracaoPlugBoletoEfetiva();
    TField* cnpj = D->FindField("CNPJ");
    c.Headers = {{"Content-Type", "application/json"},
                 {"cnpj-sh", cfg.CnpjSH},
                 {"token-sh", cfg.TokenSH},
                 {"cnpj-cedente", cnpj ? cnpj->AsString() : cfg.CnpjCedentePadrao}};
    c.TimeOutMs = cfg.TimeOutMs;
    return c;
}

// A dataset without conta_homologada yields "0", which Base and Base2 treat as sandbox.
void DefineAmbientePlugBoleto(TDataSet* D, TServicosPlugBoleto& S) {
    TField* f = D->FindField("conta_homologada");
    S.Producao = f ? f->AsString() : "0";
}

// Writes both columns together, and an empty argument becomes NULL. Calling it with an empty type
// therefore erases a stored TIPO_REMESSA; code that must keep the type has to update the
// identifier alone.
void GravaIntegracaoTitulo(const std::string& Id, int64_t Titulo, const std::string& TipoRemessa) {
    std::unique_ptr<TQuery> q(Q("UPDATE KODRU_FIN.TITULO_RECEBER SET ID_INTEGRACAO_PLUGBOLETO = :ID, TIPO_REMESSA = :TIPO "
                                "WHERE SEQUENCIAL_TITULO_RECEBER = :T"));
    q->ParamByName("ID")->SetValue(Id.empty() ? Variant::Null() : Variant(Id));
    q->ParamByName("TIPO")->SetValue(TipoRemessa.empty() ? Variant::Null() : Variant(TipoRemessa));
    q->ParamByName("T")->SetValue(Variant(Titulo));
    q->ExecSQL();
}

// A null type comes back as an empty string, which GravaIntegracaoTitulo turns into NULL again.
std::string TipoRemessaConta(double Conta) {
    Variant v = BuscaValor("KODRU_FIN.CONTA_CORRENTE", "TIPO_REMESSA", "SEQUENCIAL_CONTA_CORRENTE", "", Variant(Conta));
    return v.IsNull() ? "" : v.AsString();
}

// Also called from the destructor of Historico during an inclusion run. An exception escaping from
// there would terminate the program, one more reason to hold database errors here.
void GravaHistoricoPlugBoleto(const tLogBoleto& L) {
    try {
        std::unique_ptr<TQuery> q(Q("BEGIN kodru_fin.pkg_historico_plugboleto.inserir_log(:p_sequencial_titulo_receber, "
                                    ":p_json, :p_json_retorno, :p_resultado, :p_mensagem); END;"));
        q->ParamByName("p_sequencial_titulo_receber")->SetValue(Variant(L.sequencialTitulo));
        q->ParamByName("p_json")->SetValue(Variant(L.json_envio));
        q->ParamByName("p_json_retorno")->SetValue(Variant(L.json_retorno));
        q->ParamByName("p_resultado")->SetValue(Variant(L.resultado));
        q->ParamByName("p_mensagem")->SetValue(Variant(L.mensagem));
        q->ExecSQL();
    } catch (const Exception&) {
        // the history never stops the run
    }
}

namespace {
void InsereBoleto(const TDadosBoleto& D, const std::string& ModuloOrigem, const std::string& Justificativa) {
    // An origin other than these two is stored as NULL, and the justification is then stored as
    // NULL too, even if one was passed.
    std::string origem = ModuloOrigem == "FINANCEIRO" ? "M" : ModuloOrigem == "GESTAO_VENDAS" ? "A" : "";
    std::unique_ptr<TQuery> q(Q(
        "INSERT INTO KODRU_FIN.TITULO_RECEBER_BOLETO (ID_TITULO_RECEBER_BOLETO, SEQUENCIAL_TITULO_RECEBER, NOME_ARQUIVO, "
        "BOLETO_IMPRESSO, USUARIO_CRIACAO, DATA_CRIACAO, ORIGEM, VALOR_BOLETO, JUSTIFICATIVA) VALUES "
        "(KODRU_FIN.SQ_TITULO_RECEBER_BOLETO.NEXTVAL, :T, :NOME, :PDF, USER, SYSDATE, :ORIGEM, :VALOR, :JUST)"));
    q->ParamByName("T")->SetValue(Variant(D.sequencialTitulo));
    q->ParamByName("NOME")->SetValue(Variant(D.nomeArquivo));
    // Copied by iterators, so zero bytes inside the PDF do not cut it short.
    q->ParamByName("PDF")->SetValue(Variant(TBytes(D.arquivoBoleto.begin(), D.arquivoBoleto.end())));
    q->ParamByName("ORIGEM")->SetValue(origem.empty() ? Variant::Null() : Variant(origem));
    q->ParamByName("VALOR")->SetValue(Variant(D.valorBoleto));
    q->ParamByName("JUST")->SetValue(origem.empty() ? Variant::Null() : Variant(Justificativa));
    q->ExecSQL();
}
}  // namespace

// Variant for callers that want a yes or no: the error is shown here and turned into false. The
// consultation run calls InsereBoleto directly instead, because its rollback depends on the
// exception.
bool GravaBoletoImpresso(const TDadosBoleto& D, const std::string& ModuloOrigem, const std::string& Justificativa) {
    try {
        InsereBoleto(D, ModuloOrigem, Justificativa);
        return true;
    } catch (const Exception& e) {
        Application->MessageBox(e.Message, "Erro", MB_OK | MB_ICONERROR);
        return false;
    }
}

// Removes all stored documents of the title and leaves the transaction to the caller.
// ConsultaBoletosPlugBoleto runs it together with the insert of the new document.
void ExcluiBoletosArmazenados(double Titulo) {
    std::unique_ptr<TQuery> q(Q("DELETE FROM KODRU_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = :T"));
    q->ParamByName("T")->SetValue(Variant(Titulo));
    q->ExecSQL();
}

void ExibeLogPlugBoleto(TRichEdit* Log, const std::string& Texto, TColor Cor) {
    if (!Log) return;
    // The attributes apply to text added afterwards, so they are set before Add. Colour 0 gives
    // plain text, other colours give bold.
    Log->SelAttributes()->SetColor(Cor);
    Log->SelAttributes()->SetStyle(Cor != 0 ? TFontStyles{fsBold} : TFontStyles{});
    Log->Lines()->Add(Texto);
    if (Log->CanFocus()) Log->SetFocus();
}

// Looks at the success list alone: "_sucesso": [] gives ERRO, a list with an entry gives SUCESSO.
// That is enough because the run posts one boleto per request. A reply lacking these keys raises
// an exception.
std::string ResultadoInclusao(const std::string& R) {
    json j = Objeto(R);
    return j.at("_dados").at("_sucesso").dump() != "[]" ? "SUCESSO" : "ERRO";
}
// Call it after ResultadoInclusao has returned SUCESSO: at(0) throws on an empty list.
std::string IdIntegracaoSucesso(const std::string& R) {
    return Objeto(R).at("_dados").at("_sucesso").at(0).at("idintegracao").get<std::string>();
}
// Unlike its neighbours, accepts a failure without an identifier and returns an empty string,
// which the run uses to choose between storing the identifier and reporting the error.
std::string IdIntegracaoFalha(const std::string& R) {
    json j = Objeto(R);
    const json& f = j["_dados"]["_falha"];
    // f is const, and operator[] on a const JSON object must not be given a missing key, so
    // contains has to come before the accesses.
    if (!f.is_array() || f.empty() || !f[0].contains("_dados") || !f[0]["_dados"].contains("idintegracao")) return "";
    return f[0]["_dados"]["idintegracao"].get<std::string>();
}
std::string MensagemErroInclusao(const std::string& R) {
    std::string t = Objeto(R).at("_dados").at("_falha").at(0).at("_erro").at("erros").dump(-1, ' ', false);
    std::string r;
    for (char c : t)
        if (c != '{' && c != '}') r += c;
    return r;
}
// Checks _dados itself to give the user a clear message; a missing protocolo surfaces as an
// exception of the JSON library.
std::string ProtocoloImpressao(const std::string& R) {
    json j = Objeto(R);
    if (!j.contains("_dados") || !j["_dados"].is_object())
        throw Exception("Atenção boleto não processado! Objeto _dados não encontrado");
    return j["_dados"].at("protocolo").get<std::string>();
}

// Runs before anything is sent, so an expired certificate stops the whole inclusion. A missing
// field is an error of the calling query and throws, while a null expiry date means there is
// nothing to check.
void VerificaCertificadoBoleto(TDataSet* D) {
    TField* aviso = D->FindField("certificado_boleto_dias_aviso");
    if (!aviso) throw Exception("Atenção! Campo [certificado_boleto_dias_aviso] não informado no processo de Inclusão do PlugBoleto");
    TField* venc = D->FindField("certificado_boleto_vencimento");
    if (!venc) throw Exception("Atenção! Campo [certificado_boleto_vencimento] não informado no processo de Inclusão do PlugBoleto");
    // Zero stands for no date and switches off both checks below through temData.
    TDateTime vencimento = venc->IsNull() ? TDateTime(0) : venc->AsDateTime();
    bool temData = vencimento > 0;
    TDateTime hoje = Date();
    // The expiry day itself already counts as expired: a certificate due on the 10th is refused on
    // the 10th.
    if (temData && hoje >= vencimento)
        throw Exception("O Certificado está Vencido desde " + DateToStr(vencimento) +
                        "! É necessário atualizá-lo na Plataforma PlugBoleto e também nos Parâmetros de Cobrança! ");
    // With certificado_boleto_dias_aviso at 5 and expiry on the 10th, the warning starts on the
    // 5th, when the difference is exactly 5. A value of 0 turns off the warning but not the
    // refusal above. The run goes on after the message.
    if (aviso->AsFloat() > 0 && temData && vencimento - hoje <= aviso->AsFloat())
        Application->MessageBox("Faltam " + std::to_string(static_cast<int64_t>(vencimento - hoje)) +
                                    " dias para o vencimento do Certificado! É necessário atualizá-lo na Plataforma PlugBoleto e "
                                    "também nos Parâmetros de Cobrança antes do vencimento que é " + DateToStr(vencimento) + " !",
                                "Atenção", MB_OK | MB_ICONWARNING);
}

// Asks about the current row. id_integracao is filled when the service returns a record, so an
// empty one tells the caller that the service does not know the identifier.
tplugBoleto ConsultaSituacaoBoleto(TDataSet* D) {
    TClientePlugBoleto c = CriaClientePlugBoleto(D);
    TServicosPlugBoleto s;
    DefineAmbientePlugBoleto(D, s);
    std::string id = D->FieldByName("ID_INTEGRACAO_PLUGBOLETO")->AsString();
    json j = Objeto(c.Get(s.ConsultaBoleto() + "?IdIntegracao=" + PercentEncode(id)).Body);
    tplugBoleto r;
    const json& dados = j["_dados"];
    if (dados.is_array() && !dados.empty()) {
        r.situacao = dados[0].value("situacao", "");
        r.id_integracao = id;
    }
    return r;
}

// The service is told first: if the request fails or the reply is not a JSON object, the exception
// leaves before the update and the title keeps its identifier. Afterwards the title counts as not
// included and can be sent again.
void DescartaBoleto(TDataSet* D, const std::string& Id) {
    TClientePlugBoleto c = CriaClientePlugBoleto(D);
    TServicosPlugBoleto s;
    DefineAmbientePlugBoleto(D, s);
    Objeto(c.Post(s.DescartaServicoBoleto(), json::array({Id}).dump()).Body);
    // Matches by identifier, not by title, so each title holding this one is released.
    // TIPO_REMESSA is left alone.
    std::unique_ptr<TQuery> q(Q("UPDATE KODRU_FIN.TITULO_RECEBER SET ID_INTEGRACAO_PLUGBOLETO = NULL "
                                "WHERE ID_INTEGRACAO_PLUGBOLETO = :ID"));
    q->ParamByName("ID")->SetValue(Variant(Id));
    q->ExecSQL();
}

// Sends the titles that the service does not have yet. A title already known there is passed over,
// which allows the run to be repeated on the same dataset.
void IncluiBoletosPlugBoleto(TDataSet* Titulos, TDataSet* Observacao, TRichEdit* Log) {
    if (Titulos->IsEmpty()) return;
    VerificaCertificadoBoleto(Titulos);
    TClientePlugBoleto c = CriaClientePlugBoleto(Titulos);
    json boletos = json::parse(MontaJsonBoletos(Titulos, MapeamentoBoletos(), Observacao));
    std::vector<std::string> incluidos, erros;
    // The cursor goes back to the first row after the JSON is built, since the loop below pairs
    // the array with the rows from the start.
    Titulos->First();
    TServicosPlugBoleto s;
    DefineAmbientePlugBoleto(Titulos, s);
    // Array and dataset advance in step: the third element belongs to the third row.
    // MontaJsonBoletos must yield one element per row in row order, and a pass must not skip the
    // Next at the end, or identifiers would be written to the wrong titles.
    for (const json& boleto : boletos) {
        std::string nn = Titulos->FieldByName("NUMERO_TITULO_BANCO")->AsString();
        int64_t titulo = Titulos->FieldByName("SEQUENCIAL_TITULO_RECEBER")->AsInteger();
        std::string id = Trim(Titulos->FieldByName("ID_INTEGRACAO_PLUGBOLETO")->AsString());
        if (!id.empty()) {
            // A stored identifier is not taken on trust. If the service still knows it, id stays
            // filled and the block that sends is skipped; otherwise id becomes empty and the title
            // is sent again in this same pass.
            id = ConsultaSituacaoBoleto(Titulos).id_integracao;
            if (id.empty()) {
                // The service forgot it: the remittance type stays, only the identifier goes.
                std::unique_ptr<TQuery> q(Q("UPDATE KODRU_FIN.TITULO_RECEBER SET ID_INTEGRACAO_PLUGBOLETO = NULL "
                                            "WHERE SEQUENCIAL_TITULO_RECEBER = :T"));
                q->ParamByName("T")->SetValue(Variant(titulo));
                q->ExecSQL();
            }
        }
        if (id.empty()) {
            tLogBoleto log;
            log.sequencialTitulo = static_cast<double>(titulo);
            // The array has a single boleto, so the readers of the reply can look at position 0
            // and the history keeps one request per title.
            log.json_envio = "[" + boleto.dump(-1, ' ', false) + "]";
            // Writes the history when the block ends, also when an exception not caught below
            // leaves it. It is declared after log because it holds a reference to it and must be
            // destroyed first.
            struct Historico {
                tLogBoleto& l;
                ~Historico() { GravaHistoricoPlugBoleto(l); }
            } historico{log};
            try {
                vs::net::THttpResponse r = c.Post(s.IncluiServicoBoleto(), log.json_envio);
                log.json_retorno = Texto(r.Body);
                if (r.StatusCode == 200) {
                    std::string tipo = TipoRemessaConta(Titulos->FieldByName("SEQ_CONTA_CORRENTE_DEFAULT")->AsFloat());
                    if (ResultadoInclusao(log.json_retorno) == "SUCESSO") {
                        std::string linha = "Boleto com título nosso número " + nn + " foi incluído.";
                        GravaIntegracaoTitulo(IdIntegracaoSucesso(log.json_retorno), titulo, tipo);
                        incluidos.push_back(linha);
                        log.resultado = "Sucesso";
                        log.mensagem = linha;
                    } else {
                        // A refusal may still carry an identifier. It is then stored on the title,
                        // so the next run asks the service about it before sending, and the error
                        // text goes to the history alone. Without one, the error joins the list
                        // shown at the end.
                        std::string falha = IdIntegracaoFalha(log.json_retorno);
                        log.resultado = "Erro";
                        log.mensagem = MensagemErroInclusao(log.json_retorno);
                        if (!falha.empty()) GravaIntegracaoTitulo(falha, titulo, tipo);
                        else erros.push_back("Ocorreu um erro:" + log.mensagem);
                    }
                }
            } catch (const EPlugBoletoHttp& e) {
                // Statuses 400 and 403 get their own wording: kept in erros when there is a Log,
                // shown at once in a window when there is none. Other statuses are recorded in the
                // history without a message. In these cases the loop goes on to the next title.
                int st = StatusDe(e);
                if (st == 400) {
                    if (Log)
                        erros.push_back("Boleto com o título nosso número " + nn + " não foi incluído. " +
                                        "Verifique os campos Cedente Conta Número, Cedente Código Banco e/ou Cedente Convenio "
                                        "Número. Campos Obrigatórios. ");
                    else
                        Application->MessageBox(" Boleto " + nn +
                                                    " não Gerado, Verifique os campos Cedente Conta Número, Cedente Código Banco "
                                                    "e/ou Cedente Convenio Número. Campos Obrigatórios.",
                                                "Atenção", MB_OK | MB_ICONWARNING);
                } else if (st == 403) {
                    if (Log)
                        erros.push_back("Boleto com título nosso número " + nn + " não foi incluído. " +
                                        "Número do Banco, Conta e/ou Dígito Verificador Inválidos. ");
                    else
                        Application->MessageBox(" Boleto " + nn + " não Gerado, Número do Banco, Conta e/ou Dígito Verificador Inválidos. ",
                                                "Atenção", MB_OK | MB_ICONWARNING);
                }
                log.resultado = "Erro";
                // For HTTP errors the history keeps the raw reply body as its message.
                log.mensagem = CorpoDe(e);
                log.json_retorno.clear();
            }
        }
        Application->ProcessMessages();
        Titulos->Next();
    }
    // Puts line breaks between entries but not at the ends: two entries give one break, an empty
    // list gives an empty string.
    auto junta = [](const std::vector<std::string>& l) {
        std::string r;
        for (const auto& x : l) r += (r.empty() ? "" : "\n") + x;
        return r;
    };
    // TColor holds blue, green and red from the high byte down, so 0x0000FF is red for errors and
    // 0x008000 green for inclusions. Without a Log, the collected errors are thrown after the loop
    // has finished, so titles included earlier in the run keep their identifiers.
    if (Log) {
        if (!erros.empty()) ExibeLogPlugBoleto(Log, junta(erros), static_cast<TColor>(0x0000FF));
        if (!incluidos.empty()) ExibeLogPlugBoleto(Log, junta(incluidos), static_cast<TColor>(0x008000));
    } else if (!erros.empty()) {
        throw Exception(junta(erros));
    }
}

// For titles that have an identifier, asks for the print, downloads it and, for two origins,
// stores it. Errors are caught per title, so one failing title does not stop the others.
void ConsultaBoletosPlugBoleto(TDataSet* Titulos, const std::string& ModuloOrigem, const std::string& Origem,
                               const std::string& Justificativa, TRichEdit* Log) {
    if (Titulos->IsEmpty()) return;
    TClientePlugBoleto c = CriaClientePlugBoleto(Titulos);
    // A dataset with a single record is used where its cursor stands.
    if (Titulos->RecordCount() > 1) Titulos->First();
    TServicosPlugBoleto s;
    DefineAmbientePlugBoleto(Titulos, s);
    for (; !Titulos->Eof(); Titulos->Next()) {
        tLogBoleto log;
        log.sequencialTitulo = Titulos->FieldByName("SEQUENCIAL_TITULO_RECEBER")->AsFloat();
        TField* idf = Titulos->FieldByName("ID_INTEGRACAO_PLUGBOLETO");
        // Titles not yet included are passed over without a history entry; continue still runs the
        // Next in the loop header.
        if (idf->IsNull() || Trim(idf->AsString()).empty()) continue;
        std::string id = Trim(idf->AsString());
        try {
            // A GET has no body, so the history receives the address as the sent content.
            log.json_envio = s.ConsultaBoleto() + "?IdIntegracao=" + PercentEncode(id);
            log.json_retorno = Texto(c.Get(log.json_envio).Body);
            json dados = Objeto(log.json_retorno)["_dados"];
            if (dados.is_array() && !dados.empty()) {
                std::string pedido = MontaJsonImpressao(Titulos, MapeamentoImpressao(), {id});
                log.json_retorno = Texto(c.Post(s.SolicitandoPDF(), pedido).Body);
                // Searches the whole reply as text, so the word is found at whatever depth it
                // appears.
                if (log.json_retorno.find("FALHA") != std::string::npos) {
                    json m = Objeto(c.Get(s.ConsultaBoleto() + "?idIntegracao=" + PercentEncode(id)).Body);
                    // Discarding clears the stored identifier, so a later inclusion run sends the
                    // title again. If the discard throws, the handlers below record that error
                    // instead.
                    DescartaBoleto(Titulos, id);
                    if (!Log)
                        Application->MessageBox("Atenção! Boleto em situação de Falha, por favor, verifique os dados do título.",
                                                "Atenção", MB_OK | MB_ICONWARNING);
                    log.json_retorno.clear();
                    log.resultado = "erro";
                    log.mensagem = "Boleto em situação de Falha";
                    // Written here because continue jumps over the common history call at the end
                    // of the loop.
                    GravaHistoricoPlugBoleto(log);
                    Application->ProcessMessages();
                    continue;
                }
                // A print still in progress is no failure: the reply must bring a protocol all the
                // same, and the download is tried once.
                bool processando = log.json_retorno.find("PROCESSANDO") != std::string::npos;
                if (processando) log.mensagem = "Impressão em processamento";
                std::string protocolo = ProtocoloImpressao(log.json_retorno);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                std::string pdf = c.Get(s.ProtocoloPDF(protocolo)).Body;
                // Only a PDF is stored: a print still being processed may answer with something else.
                bool ehPdf = pdf.rfind("%PDF", 0) == 0;
                // Without a PDF there are two outcomes: while the print is in progress nothing is
                // stored and the history says so; otherwise the exception marks the title as an
                // error. The first case needs a later run to get the document.
                if (!ehPdf && !processando) throw Exception("O serviço de boletos não devolveu um PDF para o protocolo " + protocolo);
                // For other origins the PDF is downloaded but not stored.
                if (ehPdf && (Origem == "E-DOC" || Origem == "TITULOS_RECEBER")) {
                    TDadosBoleto d;
                    d.sequencialTitulo = log.sequencialTitulo;
                    d.valorBoleto = Titulos->FieldByName("VALOR")->AsFloat();
                    d.nomeArquivo = "pb_" + FormatDateTime("dd-mm-yyyy", Date()) + "_" + id + ".pdf";
                    d.arquivoBoleto = pdf;
                    // The stored documents of an e-document run are replaced in one transaction:
                    // a failed insert keeps the ones there were.
                    TDatabase* db = TDatabase::FindDatabase("Data_Base");
                    // Inside a transaction opened by someone else, commit and rollback are left to
                    // its owner; propria is true just when this code opened it.
                    bool propria = db && !db->InTransaction();
                    if (propria) db->StartTransaction();
                    try {
                        // E-DOC replaces the stored documents, while TITULOS_RECEBER adds a row
                        // beside those already there.
                        if (Origem == "E-DOC") ExcluiBoletosArmazenados(log.sequencialTitulo);
                        InsereBoleto(d, ModuloOrigem, Justificativa);
                        if (propria) db->Commit();
                    } catch (...) {
                        // InTransaction is asked again because a failing Commit may already have
                        // closed the transaction. The rethrow takes the error to the handlers
                        // below, so it reaches the user and the history.
                        if (propria && db->InTransaction()) db->Rollback();
                        throw;
                    }
                }
            }
            log.resultado = "Sucesso";
        } catch (const Exception& e) {
            // The handler for Exception stands first to use its Message; the one for
            // std::exception catches, among others, the JSON library's errors.
            log.resultado = "Erro";
            log.mensagem = e.Message;
            if (Log) Log->Lines()->Add(e.Message);
            else Application->MessageBox(e.Message, "Erro", MB_OK | MB_ICONERROR);
        } catch (const std::exception& e) {
            log.resultado = "Erro";
            log.mensagem = e.what();
            if (Log) Log->Lines()->Add(e.what());
            else Application->MessageBox(e.what(), "Erro", MB_OK | MB_ICONERROR);
        }
        // Placed after the handlers so that success and failure both leave a record.
        GravaHistoricoPlugBoleto(log);
        Application->ProcessMessages();
    }
}
