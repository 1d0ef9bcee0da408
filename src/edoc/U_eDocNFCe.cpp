/*
 * Sends consumer invoices, and NF-e by the same path, to the manager service and keeps the coupon
 * row in kodru_pdv.cupom in step with the replies. setarParametrosEDocNFCe has to run first: it
 * opens the settings query and configures clienteNFCe_, whose delimiter the reply parser also
 * uses. EnviarNFCe then checks the coupon's state, marks it as in processing, posts the generated
 * TX2 text, asks for the document by its key and turns the delimited reply into a TRetornoManager,
 * from which the row's situation letter is written. An error inside the send ends up on the tape
 * and in erroEnvio_ instead of reaching the caller. The service's status texts are read
 * separately, by cut points.
 */
#include "src/edoc/U_eDocNFCe.h"

#include <memory>
#include <utility>
#include <vector>

#include "platform/data/DBTables.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "src/edoc/U_eDoc.h"
#include "src/edoc/U_eDocTX2.h"

namespace {

using QueryPtr = std::unique_ptr<TQuery, TComponentFree>;
using Params = std::vector<std::pair<std::string, Variant>>;

// Returns a query with its text set but not yet run: the caller binds the parameters and then
// opens or executes it. The query is freed when the caller's pointer goes out of scope, so its
// fields have to be read before that.
QueryPtr Pdv(const std::string& sql) {
    BancoPDV();
    QueryPtr q(new TQuery(nullptr));
    q->DatabaseName = ConexaoPDV;
    q->SQL.SetText(sql);
    return q;
}

// Parameters are bound by name, so each name in the list needs its placeholder in the SQL. No
// commit is added here; a caller that wants one writes it into the statement, as Bloco does.
void Executa(const std::string& sql, const Params& params) {
    QueryPtr q = Pdv(sql);
    for (const auto& [n, v] : params) q->ParamByName(n)->SetValue(v);
    q->ExecSQL();
}

// A state write: one block with its own commit; a failure is raised as the lead text and the
// database's message.
void Bloco(const std::string& sql, const Params& params, const std::string& lead) {
    try {
        // The statement is pasted between BEGIN and COMMIT, so it must bring its own closing
        // semicolon. An error in it skips the commit. The commit ends whatever transaction the
        // session has open, so a write that belongs to a larger transaction must not go through
        // here.
        Executa("BEGIN " + sql + " COMMIT; END;", params);
    } catch (const std::exception& e) {
        throw Exception(lead + e.what());
    }
}

// Case-sensitive: callers that don't know the case of the text pass it through AnsiUpperCase first
// and look for an upper-case mark.
bool Contem(const std::string& t, const std::string& p) { return t.find(p) != std::string::npos; }

// The service's date-times: "dd/mm/yyyy hh:nn:ss" or "yyyy-mm-ddThh:nn:ss" (the rest ignored).
bool LeDataHora(const std::string& t, TDateTime& d) {
    // A part that is not a number becomes -1, which the date encoding refuses, so letters in place
    // of digits make the reading fail instead of giving an invented date.
    auto n = [&](size_t i, size_t k) { return StrToIntDef(t.substr(i, k), -1); };
    // Ten characters are the date alone. The test comes before the fixed positions are read,
    // because indexing or substr beyond the end of a shorter text would be undefined or throw.
    if (t.size() < 10) return false;
    int dia, mes, ano;
    if (t[2] == '/' && t[5] == '/') {
        dia = n(0, 2), mes = n(3, 2), ano = n(6, 4);
    } else if (t[4] == '-' && t[7] == '-') {
        ano = n(0, 4), mes = n(5, 2), dia = n(8, 2);
    } else {
        return false;
    }
    TDateTime data;
    if (!TryEncodeDate(ano, mes, dia, data)) return false;
    TDateTime hora = 0;
    // Both layouts keep the hour at 11, the minutes at 14 and the seconds at 17, so one reading
    // serves them. A text with fewer than 19 characters, or an impossible time, still counts as a
    // date, at midnight.
    if (t.size() >= 19 && !TryEncodeTime(n(11, 2), n(14, 2), n(17, 2), 0, hora)) hora = 0;
    // The whole part of a TDateTime is the day and the fraction the time of day, so the two are
    // added: noon adds 0.5.
    d = TDateTime(data.Value + hora.Value);
    return true;
}

// The order matters: lerRetornoManagerNFCe fills its twelve fields by position in this same order
// and takes what is left as xmldestinatario, and enviarNFCeManager cuts out the second column as
// the key. A column added or moved here has to be moved there too.
const char* const kCampos =
    "Campos=nprotenvio,chave,cstat,xmotivo,situacao,envemail,email,dtCancelamento,dtAutorizacao,nnf,serie,nprotcanc,"
    "xmldestinatario";

}  // namespace

// The queries are prepared but not opened. Their parameters are bound later, by abrirCupom for the
// coupon and by setarParametrosEDocNFCe for the settings.
TEdocNFCe::TEdocNFCe() {
    qNFCe_.reset(new TQuery(nullptr));
    qNFCe_->DatabaseName = ConexaoPDV;
    qNFCe_->SQL.SetText("SELECT situacao, chave_acesso, numero_cupom, criacao_user, tipo_emissao_nfce, "
                        "situacao_cupom_ignorado FROM kodru_pdv.cupom WHERE id_cupom = :P_ID_CUPOM");
    qCancelamento_.reset(new TQuery(nullptr));
    qCancelamento_->DatabaseName = ConexaoPDV;
    qCancelamento_->SQL.SetText("SELECT cancelamento_data, situacao, cancelamento_motivo, numero_cupom, data_emissao, "
                                "chave_acesso, id_cupom FROM kodru_pdv.cupom WHERE id_cupom = :P_ID_CUPOM");
    qParametros_.reset(new TQuery(nullptr));
    qParametros_->DatabaseName = ConexaoPDV;
    // A sequencial_pdv of 0 switches the register filter off; all the company's registers come
    // back in order and parametro reads the first. The company needs a row in parametros, empresa
    // and pdv to give any result, while parametros_venda is optional. A contingency type that is
    // null or 0 is returned as 9.
    qParametros_->SQL.SetText(
        "SELECT p.edoc_host, p.edoc_porta, p.edoc_grupo, p.edoc_usuario, p.edoc_senha, p.edoc_delimitador, "
        "p.edoc_serie_scan, p.edoc_motivos_contingencia, p.edoc_tempo_conexao, p.edoc_tempo_resposta, "
        "p.versao_xml_nfce, p.versao_xml, KODRU_PDV.SO_NUMERO(e.cgc) cnpj, p.impressoras_edoc, v.nfce_impressora, "
        "v.forma_impressao, v.serie_nota, pv.serie_nfe, v.contingencia_forma, "
        "CASE WHEN NVL(v.tipo_emissao_contingencia, 0) = 0 THEN 9 ELSE v.tipo_emissao_contingencia END "
        "tipo_emissao_contingencia, "
        "NVL(v.contingencia_motivo, 'Contingência OFFLINE configurada automaticamente pelo sistema') contingencia_motivo "
        "FROM kodru_pdv.parametros p, kodru_pdv.empresa e, kodru_pdv.pdv v, kodru_pdv.parametros_venda pv "
        "WHERE p.codigo_empresa = :codigo_empresa AND e.codigo_empresa = p.codigo_empresa "
        "AND v.codigo_empresa = p.codigo_empresa AND (v.sequencial_pdv = :sequencial_pdv OR :sequencial_pdv = 0) "
        "AND pv.codigo_empresa(+) = p.codigo_empresa ORDER BY v.sequencial_pdv");
    // The manager service's settings of the company (the tcBDE configuration).
    qParametrosManager_.reset(new TQuery(nullptr));
    qParametrosManager_->DatabaseName = "Data_Base";
    qParametrosManager_->SQL.SetText("SELECT p.*, KODRU.SO_NUMERO(e.cgc) cnpj FROM kodru_nfe.parametros p, kodru_fis.empresa e "
                                     "WHERE p.codigo_empresa = :codigo_empresa AND e.codigo_empresa(+) = p.codigo_empresa");
}

TEdocNFCe::~TEdocNFCe() = default;

// A closed query, a column that does not exist and a null all read as an empty text, so a caller
// cannot tell them apart.
std::string TEdocNFCe::parametro(const char* campo) {
    TQuery* q = qParametros_.get();
    if (!q->Active()) return std::string();
    TField* f = q->FindField(campo);
    return f && !f->IsNull() ? f->AsString() : std::string();
}

// ---------------------------------------------------------------- configuration

void TEdocNFCe::setarParametrosEDocNFCe(int empresa, TTipoConexao tipoConexao, double Sequencial_PDV,
                                        TOrigemEnvio_Log Origem_Envio_log) {
    FtipoConexao = tipoConexao;
    TQuery* q = nullptr;
    // The coupon operations read the point of sale's row in both configurations.
    qParametros_->Close();
    qParametros_->ParamByName("codigo_empresa")->SetAsInteger(empresa);
    // Outside tcDBE the register number passed in is ignored and 0 is bound, which makes the query
    // return the registers of the whole company.
    qParametros_->ParamByName("sequencial_pdv")->SetValue(Variant(tipoConexao == tcDBE ? Sequencial_PDV : 0.0));
    qParametros_->Open();
    if (tipoConexao == tcDBE) {
        q = qParametros_.get();
    } else {
        q = qParametrosManager_.get();
        q->Close();
        q->ParamByName("codigo_empresa")->SetAsInteger(empresa);
        q->Open();
    }
    // A company without a settings row returns without an error, and neither the client's
    // configuration nor fOrigemEnvioNota is touched.
    if (q->IsEmpty()) return;
    auto valor = [&](const char* c) {
        TField* f = q->FindField(c);
        return f && !f->IsNull() ? f->AsString() : std::string();
    };
    // Checked in this order before the client is configured; the first one that is missing or
    // blank raises its own message. The CNPJ and the two timeouts are not in the list because they
    // have fallbacks below.
    const std::pair<const char*, const char*> obrigatorios[] = {
        {"EDOC_HOST", "Atenção! Host não configurado!"},       {"EDOC_PORTA", "Atenção! Porta não configurada!"},
        {"EDOC_GRUPO", "Atenção! Grupo não configurado!"},     {"EDOC_USUARIO", "Atenção! Usuario não configurado!"},
        {"EDOC_SENHA", "Atenção! Senha não configurada!"},     {"EDOC_DELIMITADOR", "Atenção! Delimitador não configurado!"},
    };
    for (const auto& [campo, mensagem] : obrigatorios)
        if (Trim(valor(campo)).empty()) throw Exception(mensagem);
    // A timeout that is missing, not a number, zero or negative gives the default: "30" reads as
    // 30, "0" and "abc" as padrao.
    auto segundos = [&](const char* c, int padrao) {
        const int v = StrToIntDef(valor(c), 0);
        return v > 0 ? v : padrao;
    };
    std::string cnpj = valor("CNPJ");
    // The manager's query joins the company optionally, so its CNPJ can be null; the one of the
    // point of sale's settings takes its place.
    if (cnpj.empty()) cnpj = parametro("CNPJ");
    // Password and delimiter are passed untrimmed, since a space can be part of them; the reply
    // parser looks for the delimiter exactly as it is configured.
    clienteNFCe_.Configura(Trim(valor("EDOC_HOST")), Trim(valor("EDOC_PORTA")), Trim(valor("EDOC_GRUPO")),
                           Trim(valor("EDOC_USUARIO")), valor("EDOC_SENHA"), valor("EDOC_DELIMITADOR"), cnpj,
                           segundos("EDOC_TEMPO_CONEXAO", TClienteManagerEdoc::TempoConexaoPadrao),
                           segundos("EDOC_TEMPO_RESPOSTA", TClienteManagerEdoc::TempoRespostaPadrao));
    fOrigemEnvioNota = Origem_Envio_log;
}

void TEdocNFCe::CarregarMotivosContingenciaNFCe(TComboBox* Combo) {
    if (!qParametros_->Active()) qParametros_->Open();
    TStringList partes;
    // Without this, spaces would separate too, and a reason such as "Falha na rede" would become
    // three entries.
    partes.StrictDelimiter = true;
    partes.Delimiter = ';';
    partes.SetDelimitedText(parametro("EDOC_MOTIVOS_CONTINGENCIA"));
    // Blank parts are dropped, so "A; ;B" adds two entries. They are appended to whatever the
    // combo already holds.
    for (int i = 0; i < partes.Count(); ++i)
        if (!Trim(partes[i]).empty()) Combo->Items()->Add(Trim(partes[i]));
    // No reason is preselected, so the user has to choose one.
    Combo->SetItemIndex(-1);
}

// ---------------------------------------------------------------- tape and coupon log

void TEdocNFCe::fita(TRichEdit* mmFita, TColor cor, bool negrito) {
    if (!mmFita) return;
    mmFita->SelAttributes()->SetColor(cor);
    mmFita->SelAttributes()->SetStyle(negrito ? TFontStyles{fsBold} : TFontStyles{});
}

// "Gravar" is a command, not a text: it stores the whole tape and adds no line to it. With any
// other text the tape is stored first and the line added afterwards, so that line reaches the
// database with a later call. Without a tape, the single text replaces log_operacao_envio.
void TEdocNFCe::RegistrarLogNFCe(const std::string& Ocorrencia, TRichEdit* mmFita, double idCupom) {
    const bool gravar = Ocorrencia == "Gravar";
    // From origins other than the point of sale and the sending thread, only "Gravar" writes to
    // the database. An id of 0, as the status queries pass, never does.
    if (idCupom > 0 && (fOrigemEnvioNota == oePDV || fOrigemEnvioNota == oeThreadEnvio || gravar)) {
        try {
            if (mmFita) {
                std::string texto = mmFita->Lines()->Text();
                // From the manager screen the tape is appended to the log already stored instead
                // of replacing it. A line break goes between them only when the stored text does
                // not end in one: "a" and "b" get one, "a\r\n" and "b" do not.
                if (fOrigemEnvioNota == oeGerenciadoreDOC && gravar) {
                    QueryPtr q = Pdv("SELECT log_operacao_venda FROM kodru_pdv.cupom WHERE id_cupom = :id");
                    q->ParamByName("id")->SetValue(Variant(idCupom));
                    q->Open();
                    const std::string antes = q->IsEmpty() ? std::string() : q->Fields.Fields(0)->AsString();
                    texto = antes.empty() ? texto : antes + (antes.size() >= 2 && antes.substr(antes.size() - 2) == "\r\n"
                                                                 ? ""
                                                                 : "\r\n") + texto;
                }
                QueryPtr u = Pdv("UPDATE kodru_pdv.cupom SET log_operacao_venda = :P_DESCRICAO_LOG WHERE id_cupom = :id");
                u->ParamByName("P_DESCRICAO_LOG")->SetAsMemo(texto);
                u->ParamByName("id")->SetValue(Variant(idCupom));
                u->ExecSQL();
            } else {
                Executa("UPDATE kodru_pdv.cupom SET log_operacao_envio = :log WHERE id_cupom = :id",
                        {{"log", Variant(Ocorrencia)}, {"id", Variant(idCupom)}});
            }
        } catch (const std::exception& e) {
            throw Exception("Ocorreu o seguinte erro ao tentar gerar o log no banco de dados: " + std::string(e.what()));
        }
    }
    if (mmFita && !gravar) mmFita->Lines()->Add("   " + Ocorrencia);
}

// ---------------------------------------------------------------- states

void TEdocNFCe::setarSituacaoNFCeAutorizada(const TRetornoManager& r) {
    // The current time stands in when the reply's date cannot be read, so data_autorizacao is
    // filled in either case. atualizarDataEmissaoCupom relies on that column being null to
    // recognise a coupon not yet authorised.
    TDateTime quando = Now();
    TDateTime lido;
    if (LeDataHora(Trim(r.dataAutorizacao), lido)) quando = lido;
    Bloco("UPDATE kodru_pdv.cupom SET situacao = :situacao, numero_protocolo = :protocolo, "
          "data_autorizacao = :data, chave_acesso = :chave WHERE id_cupom = :id_cupom;",
          {{"situacao", Variant("A")}, {"protocolo", Variant(r.protocolo)}, {"data", Variant(quando)},
           {"chave", Variant(r.chaveAcesso)}, {"id_cupom", Variant(r.id_documento)}},
          "Ocorreu o seguinte erro ao atualizar a NFCe com autorizada: ");
}

void TEdocNFCe::setarSituacaoNFCeDenegada(double id) {
    Bloco("UPDATE kodru_pdv.cupom SET situacao = 'G' WHERE id_cupom = :ID_CUPOM;", {{"ID_CUPOM", Variant(id)}},
          "Problemas ao setar a situação da NFCe para Denegada!\r");
}

// D is the one letter validarEnvioNFCe accepts for a send, so writing it opens the coupon for
// another attempt.
void TEdocNFCe::setarSituacaoNFCeDigitacao(double id) {
    Bloco("UPDATE kodru_pdv.cupom SET situacao = 'D' WHERE id_cupom = :id_cupom;", {{"id_cupom", Variant(id)}},
          "Problemas ao setar a situação da NFCe para Digitação\r");
}

// Written before the text is posted. A coupon left in P is refused by a new send and accepted by
// the resolve operation "R".
void TEdocNFCe::setarSituacaoNFCeProcessamento(double id) {
    Bloco("UPDATE kodru_pdv.cupom SET situacao = 'P' WHERE id_cupom = :id_cupom;", {{"id_cupom", Variant(id)}},
          "Problemas ao setar a situação da NFCe para Em Processamento!\r");
}

void TEdocNFCe::setarSituacaoNFCeNaoTransmitido(double id) {
    Bloco("UPDATE kodru_pdv.cupom SET situacao = 'B' WHERE id_cupom = :id_cupom;", {{"id_cupom", Variant(id)}},
          "Problemas ao setar a situação da NFCe para Não Transmitido\r");
}

void TEdocNFCe::setarSituacaoCupomCancelado(const std::string& data, const std::string& motivo,
                                            const std::string& usuario, double id) {
    // No commit of its own: it belongs to the cancellation's transaction. Only the receipts paid
    // in a form with the tax authority's code 05 are sent again.
    try {
        // The date has to arrive as text in exactly this mask or TO_DATE fails. Both updates share
        // one block, so an error in the second undoes the first as well. The caller has to commit.
        Executa("BEGIN UPDATE kodru_pdv.cupom SET situacao = 'C', "
                "cancelamento_data = TO_DATE(:data, 'DD/MM/YYYY HH24:MI:ss'), cancelamento_motivo = :motivo, "
                "cancelamento_user = :usuario, situacao_ws_offline = 'P' WHERE id_cupom = :id_cupom; "
                "UPDATE kodru_pdv.cupom_recebimento r SET recebimento_enviado = 0 WHERE r.id_cupom = :id_cupom "
                "AND EXISTS (SELECT 1 FROM kodru_pdv.forma_pagamento f WHERE f.codigo_forma_pagamento = "
                "r.codigo_forma_pagamento AND f.ativo = 1 AND f.codigo_forma_pgto_sefaz = '05'); END;",
                {{"data", Variant(data)}, {"motivo", Variant(motivo)}, {"usuario", Variant(usuario)},
                 {"id_cupom", Variant(id)}});
    } catch (const std::exception& e) {
        throw Exception(e.what());
    }
}

// The wording comes from a database function, so a new situation letter needs its description
// there and not in this code.
std::string TEdocNFCe::buscarDescricaoSituacaoNFCe(const std::string& situacao) {
    QueryPtr q = Pdv("SELECT SUBSTR(KODRU_PDV.DESCRICAO_SITUACAO(:situacao), 1, 100) descricao FROM DUAL");
    q->ParamByName("situacao")->SetAsString(situacao);
    q->Open();
    return q->IsEmpty() ? std::string() : q->Fields.Fields(0)->AsString();
}

// States not named here, "C" among them, leave the row as it is; a cancellation is written by
// setarSituacaoCupomCancelado.
void TEdocNFCe::atualizarSituacaoNFCe(TRetornoManager& r, TRichEdit* mmFita, TTipoEnvioNFCe tipo) {
    const std::string s = r.situacao;
    if (s == "A") {
        setarSituacaoNFCeAutorizada(r);
    } else if (s == "G") {
        // A denied coupon also keeps its protocol, date and key, so the full write runs first and
        // its letter A is then replaced by G. In the opposite order the coupon would end as
        // authorised.
        setarSituacaoNFCeAutorizada(r);
        setarSituacaoNFCeDenegada(r.id_documento);
    } else if (s == "P") {
        setarSituacaoNFCeProcessamento(r.id_documento);
    } else if (s == "D") {
        // Discarding comes first: if it raises, the coupon is not reopened for sending.
        DescartarNFCe(r.id_documento, r.chaveAcesso, mmFita, tipo);
        setarSituacaoNFCeDigitacao(r.id_documento);
    } else if (s == "R" || s == "ENVIADA" || s == "RECEBIDA" || s == "REGISTRADA" || s.empty()) {
        // R is what tratarRetornoContingenciaNFCe sets for OFFLINE, and the longer words are the
        // service's own, which the parser leaves unmapped. An empty situation is what a reply
        // without delimiters yields. All of them put the coupon back in D.
        setarSituacaoNFCeDigitacao(r.id_documento);
    }
}

// ---------------------------------------------------------------- replies

void TEdocNFCe::lerRetornoManagerNFCe(const std::string& linha, TRetornoManager& r, double id_cupom) {
    // Everything is cleared first, so nothing of an earlier reply survives in a reused structure.
    // The document id is therefore set again from the argument.
    r = TRetornoManager();
    r.id_documento = id_cupom;
    const std::string& d = clienteNFCe_.delimitador;
    std::string resto = linha;
    std::string* campos[] = {&r.protocolo,       &r.chaveAcesso,      &r.codigoRetorno,      &r.descricaoRetorno,
                             &r.situacao,        &r.eMailEnviado,     &r.destinatariosEmail, &r.dataCancelamento,
                             &r.dataAutorizacao, &r.numero_documento, &r.serie_documento,    &r.protocoloCancelamento};
    // Each of the first ten fields counts only when a delimiter follows it: with "|" as delimiter,
    // "1|K|" gives protocol 1 and key K and leaves the rest empty. An empty delimiter in the
    // configuration finds no cut at all.
    for (int i = 0; i < 12; ++i) {
        const size_t p = d.empty() ? std::string::npos : resto.find(d);
        if (p == std::string::npos) {
            // Fields 11 and 12 without a following delimiter run to the end of the text.
            if (i >= 10) *campos[i] = resto;
            continue;
        }
        *campos[i] = resto.substr(0, p);
        resto = resto.substr(p + d.size());
    }
    // What follows the twelfth delimiter is taken whole, so delimiters inside the XML do not split
    // it.
    if (!Trim(resto).empty()) r.xmlDestinatario = resto;
    // The test for an empty key protects size() - 1, which would wrap around to a huge position.
    r.digitoChaveAcesso = r.chaveAcesso.empty() ? std::string() : r.chaveAcesso.substr(r.chaveAcesso.size() - 1);

    // Only these words become letters; any other situation stays as the service sent it, and the
    // later comparisons are made against that text.
    const std::string s = AnsiUpperCase(r.situacao);
    if (s == "AUTORIZADA") r.situacao = "A";
    else if (s == "CANCELADA") r.situacao = "C";
    else if (s == "DENEGADA") r.situacao = "G";
    else if (s == "REJEITADA" || s == "INUTILIZADA") r.situacao = "D";

    const std::string m = AnsiUpperCase(r.descricaoRetorno);
    // One of these anywhere in the upper-cased message is enough. Both spellings of "NAO" are
    // listed because upper-casing keeps the accent.
    static const char* const pendentes[] = {"INDEVIDO", "EXISTE NFE JA AUTORIZADO", "LOTE EM PROCESSAMENTO", "DUPLICIDADE",
                                            "INVALIDCONTENTTYPE", "OPERATION TIMED OUT",
                                            "NAO CONSTA NA BASE DE DADOS DA SEFAZ", "NÃO CONSTA NA BASE DE DADOS DA SEFAZ",
                                            "ENVIADA", "ENVIADO"};
    bool pendente = false;
    for (const char* p : pendentes)
        if (Contem(m, p)) {
            pendente = true;
            break;
        }
    // A pending message outweighs the situation just mapped: "Autorizada" with a message
    // containing "DUPLICIDADE" becomes P. "NULL" is weaker and leaves A, C and G alone.
    if (pendente) r.situacao = "P";
    else if (Contem(m, "NULL") && r.situacao != "A" && r.situacao != "C" && r.situacao != "G") r.situacao = "P";

    if (!r.situacao.empty()) {
        // The description is only for display, so a failing lookup warns the user and the
        // situation letter is kept.
        try {
            r.descricaoSituacao = buscarDescricaoSituacaoNFCe(r.situacao);
        } catch (const std::exception& e) {
            MessageDlg("Ocorreu o seguinte erro ao buscar a situação da NFCe:" + std::string(e.what()), mtWarning, {mbOK});
            r.descricaoSituacao.clear();
        }
    }
}

void TEdocNFCe::consultarNFCePorChave(const std::string& chave, TTipoEnvioNFCe tipo, TRetornoManager& r,
                                      double id_cupom) {
    const std::string visao = tipo == teNFCE ? "TspdNFCe" : "TspdNFe";
    const std::string resposta = clienteNFCe_.Get("/ManagerAPIWeb/" + servico(tipo) + "/consulta?limite=1&" + kCampos +
                                                  "&Visao=" + visao + "&Filtro=chave=" + TClienteManagerEdoc::Codifica(chave));
    lerRetornoManagerNFCe(resposta, r, id_cupom);
    // The wording is replaced after the parser has run, because the parser derives the situation
    // from the original message. Code 150 is an authorisation given after the deadline and has its
    // own text for NFC-e only; an NF-e gets the same one for 100 and 150.
    if (r.descricaoRetorno == "100" || r.codigoRetorno == "100" || r.codigoRetorno == "150") {
        if (tipo == TeNFE) r.descricaoRetorno = "Autorizado o uso da NFe";
        else if (r.codigoRetorno == "150") r.descricaoRetorno = "Autorizado o uso da NFCe, Autorização Fora Do Prazo";
        else r.descricaoRetorno = "Autorizado o uso da NFCe";
    }
}

// F is the description of the emission form. A normal emission matches none of the names, so its
// reply is just parsed. For "FS-DA", "DPEC" and "OFFLINE" the reply has to contain the marks of a
// registration; "FSDA" and "Contingencia Offline" count as registered whatever it says. Example:
// "OFFLINE" with "REGISTRADA" in the reply ends as R, "NFCe emitida em Contingência OFFLINE".
void TEdocNFCe::tratarRetornoContingenciaNFCe(const std::string&, const std::string& L, TRetornoManager& r,
                                              const std::string& F, TTipoEnvioNFCe tipo, double id_cupom) {
    try {
        const std::string u = AnsiUpperCase(L);
        bool registrada = false;
        if (F == "FS-DA") registrada = Contem(u, "REGISTRADA") && Contem(u, "999");
        else if (F == "DPEC") registrada = Contem(u, "DPEC") && Contem(u, "124") && Contem(u, "RECEBIDO");
        else if (F == "OFFLINE") registrada = Contem(u, "REGISTRADA");
        else if (F == "FSDA" || F == "Contingencia Offline") registrada = true;
        // Parsing has to come before the changes below, since it clears the whole structure and
        // would wipe them out.
        lerRetornoManagerNFCe(L, r, id_cupom);
        if (!registrada) return;
        if (F == "FS-DA") {
            r.codigoRetorno = "999";
        } else if (F == "DPEC") {
            r.codigoRetorno = "124";
        } else if (F == "OFFLINE") {
            r.situacao = "R";
            r.descricaoSituacao = "Em Digitação";
        } else if (r.situacao != "REGISTRADA") {
            r.situacao = "P";
            r.descricaoSituacao = "Processamento";
        }
        r.descricaoRetorno = (tipo == TeNFE ? "NFe emitida em Contingência " : "NFCe emitida em Contingência ") + F;
        r.descricaoFormaEmissao = F;
    } catch (const std::exception& e) {
        throw Exception("Atenção! O Manager eDoc encontrou problemas com esta NFCe! Verifique! \r" + std::string(e.what()));
    }
}

std::string TEdocNFCe::extrairXMLCData(const std::string& xml) {
    std::string t = xml;
    // Nine is the length of "<![CDATA[", cut from the front: "<![CDATA[<a>" leaves "<a>". The
    // marker is expected at the start of the text.
    if (Contem(AnsiUpperCase(t), "<![CDATA[<")) t = t.substr(9);
    // The long closing mark goes first because it ends in "]]>". Removing the short one first
    // would leave the linedelimiter word behind in the XML.
    const std::string marcador = "\\\\linedelimiter]]>";
    size_t p = t.find(marcador);
    if (p != std::string::npos) t.erase(p, marcador.size());
    p = t.find("]]>");
    if (p != std::string::npos) t.erase(p, 3);
    return t;
}

// The XML is stored without its CDATA wrapping, the reply exactly as received. A failure is
// raised, unlike in gravarTX2NFCe, where it is ignored.
void TEdocNFCe::GravarXMLRetornoSefaz(const std::string& XML, const std::string& Retorno, double id_cupom) {
    try {
        QueryPtr q = Pdv("UPDATE kodru_pdv.cupom SET xml_sefaz = :xml, retorno_sefaz = :retorno WHERE id_cupom = :ID_CUPOM");
        q->ParamByName("xml")->SetAsMemo(extrairXMLCData(XML));
        q->ParamByName("retorno")->SetAsMemo(Retorno);
        q->ParamByName("ID_CUPOM")->SetValue(Variant(id_cupom));
        q->ExecSQL();
    } catch (const std::exception& e) {
        throw Exception("Ocorreu o seguinte erro ao gravar o XML de retorno: " + std::string(e.what()));
    }
}

// ---------------------------------------------------------------- send

double TEdocNFCe::GerarNFCeNumeroLote(TTipoEnvioNFCe TipoEnvio) {
    // NF-e and NFC-e count their batches in separate sequences. Each call uses up a number, and a
    // send that fails afterwards leaves a gap.
    QueryPtr q = Pdv(TipoEnvio == teNFCE ? "SELECT KODRU_PDV.SQ_NUMERO_LOTE_NFCE.NEXTVAL FROM DUAL"
                                         : "SELECT KODRU_PDV.SQ_NUMERO_LOTE_NFE.NEXTVAL FROM DUAL");
    q->Open();
    return q->Fields.Fields(0)->AsFloat();
}

// The reply is read as lines of name=value. Without the NumeroAutomatico line the result is empty,
// which the send treats like any value other than "1": not automatic.
std::string TEdocNFCe::consultaNumeroAutomaticoNFCe(const std::string& tipo) {
    TStringList linhas;
    linhas.SetText(clienteNFCe_.Get("/ManagerAPIWeb/" + AnsiLowerCase(tipo) + "/modo?GetConfig=1"));
    return Trim(linhas.Values("NumeroAutomatico"));
}

// Closing and reopening is what brings in changes made since the last read, so it has to be called
// again after a write before SITUACAO is tested.
void TEdocNFCe::abrirCupom(double id) {
    qNFCe_->Close();
    qNFCe_->ParamByName("P_ID_CUPOM")->SetValue(Variant(id));
    qNFCe_->Open();
}

// Moves the emission date to today, but only within the current month and before authorisation. A
// coupon of an earlier month keeps its date.
void TEdocNFCe::atualizarDataEmissaoCupom(double id) {
    Executa("BEGIN UPDATE kodru_pdv.cupom SET data_emissao = current_date WHERE id_cupom = :id "
            "AND TO_CHAR(data_emissao, 'MM/YYYY') = TO_CHAR(sysdate, 'MM/YYYY') AND data_autorizacao IS NULL; COMMIT; END;",
            {{"id", Variant(id)}});
}

// Reads the row last loaded by abrirCupom. Failures are collected in ok instead of returning at
// the first, so a contingency send in the wrong state and without a reason shows both messages.
bool TEdocNFCe::validarEnvioNFCe(const std::string& operacao, const TFormaEmissao& forma) {
    const std::string s = qNFCe_->FieldByName("SITUACAO")->AsString();
    bool ok = true;
    if (operacao == "E" && s != "D") {
        MessageDlg("Atenção! Somente é permitido enviar NFCe em Digitação!\rUtilize o botão resolver caso tenha NFCe em "
                   "Processamento.",
                   mtWarning, {mbOK});
        ok = false;
    }
    if (operacao == "R" && s != "P") {
        MessageDlg("Atenção! Somente é permitido resolver NFCe em Processamento!\rUtilize o botão enviar caso tenha NFCe "
                   "em Digitação.",
                   mtWarning, {mbOK});
        ok = false;
    }
    if (operacao == "E" && forma.codigo != 1 && Trim(forma.MotivoContingencia).empty()) {
        MessageDlg("Atenção! Informe o motivo da Contingência para prosseguir! ", mtWarning, {mbOK});
        ok = false;
    }
    return ok;
}

void TEdocNFCe::gravarTX2NFCe(const TStringList& texto, double id) {
    try {
        QueryPtr q = Pdv("UPDATE kodru_pdv.cupom SET txt2 = :txt2 WHERE id_cupom = :id");
        q->ParamByName("txt2")->SetAsMemo(textoTX2(texto));
        q->ParamByName("id")->SetValue(Variant(id));
        q->ExecSQL();
    } catch (const std::exception&) {
        // The send goes on without a stored text.
    }
}

// True means the coupon ended as A or G, or that a contingency send raised no error. A denied
// coupon counts as finished, since sending it again is not possible from G.
bool TEdocNFCe::EnviarNFCe(double idCupom, TRichEdit* mmFita, const TFormaEmissao& forma, TTipoEnvioNFCe TipoEnvio) {
    abrirCupom(idCupom);
    // A coupon with a nonzero id_transmitido keeps its stored emission type, even if another one
    // is asked for.
    if (qNFCe_->FieldByName("TIPO_EMISSAO_NFCE")->AsInteger() != forma.codigo || qNFCe_->FieldByName("TIPO_EMISSAO_NFCE")->IsNull())
        Executa("UPDATE kodru_pdv.cupom SET tipo_emissao_nfce = :P_ID_EMISSAO_CUPOM WHERE id_cupom = :id "
                "AND NVL(id_transmitido, 0) = 0",
                {{"P_ID_EMISSAO_CUPOM", Variant(forma.codigo)}, {"id", Variant(idCupom)}});
    atualizarDataEmissaoCupom(idCupom);
    if (!validarEnvioNFCe("E", forma)) return false;
    TRetornoManager r;
    // The send only ever sets this flag to true, so an error of an earlier coupon would otherwise
    // count against this one.
    erroEnvio_ = false;
    if (TipoEnvio == TeNFE || TipoEnvio == teNFCE) enviarNFCeManager(mmFita, forma, r, TipoEnvio, idCupom);
    // On an error the description holds the exception's message. Messages without this word go on
    // to the state check below.
    if (Contem(r.descricaoRetorno, "Exception")) return false;
    // The send has written a new situation, and the row read before it would still show the old
    // one.
    abrirCupom(idCupom);
    const std::string s = qNFCe_->FieldByName("SITUACAO")->AsString();
    if (s == "A" || s == "G") return true;
    // A contingency send counts as done only when it got through.
    return forma.codigo != 1 && !erroEnvio_;
}

void TEdocNFCe::enviarNFCeManager(TRichEdit* mmFita, const TFormaEmissao& forma, TRetornoManager& retorno,
                                  TTipoEnvioNFCe tipo, double id) {
    const bool nfe = tipo == TeNFE;
    const std::string W = nfe ? "NFe" : "NFCe";
    auto l = [&](const std::string& t) { linha(t, mmFita, id); };
    const std::string chaveLida = qNFCe_->FieldByName("CHAVE_ACESSO")->AsString();
    if (nfe && ProgressoNFCe()) ProgressoNFCe()->Lines()->Clear();
    try {
        // The coupon brings its own number, so the send is refused while the service numbers
        // documents itself. This happens before the state is written, so the coupon stays in D.
        if (consultaNumeroAutomaticoNFCe(nfe ? "NFE" : "NFCE") == "1")
            throw Exception(std::string("Atenção! Operação não permitida!\r    O ducumento ") + (nfe ? "NF-e" : "NFC-e") +
                            " está com numeração\r      automática ativa no ManagerEdoc.");
        TStringList envio;
        envio.Add("Formato=tx2");
        envio.Add("NumLote=" + FormatFloat("0", GerarNFCeNumeroLote(tipo)));
        if (!nfe) l("");
        l("----------------------------------------");
        l("Início do Envio da " + W + " a SEFAZ");
        l(" ");
        // From here until atualizarSituacaoNFCe the coupon is in P, and an exception in between
        // leaves it there for the resolve operation.
        setarSituacaoNFCeProcessamento(id);
        TContextoTX2NFCe ctx;
        ctx.parametros = {parametro("VERSAO_XML_NFCE"), parametro("VERSAO_XML"), parametro("FORMA_IMPRESSAO"),
                          parametro("NFCE_IMPRESSORA")};
        ctx.ambiente = AmbienteTelaNFCe();
        // A callback instead of a value: the service is asked for its status only if the generator
        // calls it.
        ctx.ambienteManager = [this] { return ValidarStatusNFCe(clienteNFCe_.Get("/ManagerAPIWeb/nfce/status")).Ambiente; };
        ctx.log = [this](const std::string& t, TColor c) {
            if (TRichEdit* p = ProgressoNFCe()) {
                p->SelAttributes()->SetColor(c);
                p->Lines()->Add(t);
            }
        };
        TNFCe cupom;
        cupom.id_NFCe = id;
        cupom.TipoEnvio = tipo;
        TGeradorTX2NFCe(ctx).gerarTX2NFCe(cupom);
        envio.AddStrings(cupom.NFCe);
        // Position 35 of an access key is the emission type, where 9 is the offline contingency of
        // NFC-e. A key made offline but now sent in another form gets this extra line. The length
        // test keeps substr within the text when there is no key yet.
        if (!nfe && chaveLida.size() >= 35 && chaveLida.substr(34, 1) == "9" && std::to_string(forma.codigo) != "9")
            envio.Add("ignorarmodo=true");
        // The format and batch lines have to precede the generated ones, so the list is built
        // apart and copied back. The stored text and the posted one then come from the same list.
        cupom.NFCe.Assign(envio);
        gravarTX2NFCe(cupom.NFCe, id);
        l("   Enviando arquivo...");
        l("   Aguardando retorno da SEFAZ...");
        // The answer to the post serves only for the error check further down. The document's
        // state is taken from the query that follows, which therefore has to run after it.
        const std::string resposta = clienteNFCe_.Post("/ManagerAPIWeb/" + servico(tipo) + "/envia",
                                                       {{"arquivo", textoTX2(cupom.NFCe)}});
        const std::string consulta = clienteNFCe_.Get(
            "/ManagerAPIWeb/" + servico(tipo) + "/consulta?&" + kCampos + "&Visao=" + (nfe ? "TspdNFe" : "TspdNFCe") +
            "&Filtro=chave=" + TClienteManagerEdoc::Codifica(chaveLida) + "&Ordem=handle%20desc");
        std::string chave;
        {
            // The key is the text between the first two delimiters: "1|K|100" gives K. Without a
            // second delimiter it runs to the end, and without any it stays empty.
            const std::string& d = clienteNFCe_.delimitador;
            size_t a = d.empty() ? std::string::npos : consulta.find(d);
            if (a != std::string::npos) {
                size_t b = consulta.find(d, a + d.size());
                chave = consulta.substr(a + d.size(), b == std::string::npos ? std::string::npos : b - a - d.size());
            }
        }
        cupom.chave_acesso = chave;
        l("   Processando retorno da SEFAZ...");
        tratarRetornoContingenciaNFCe(chave, consulta, retorno, forma.descricao, tipo, id);
        // Stored before the state changes: if this write fails, the state update is skipped and
        // the coupon remains in P.
        GravarXMLRetornoSefaz(retorno.xmlDestinatario, consulta, id);
        atualizarSituacaoNFCe(retorno, mmFita, tipo);
        // Comes after the state is recorded, so an error raised from the post's answer shows on
        // the tape while the row already holds the result of the query.
        if (retorno.situacao != "A") clienteNFCe_.validaException(nfe ? retorno.descricaoRetorno + resposta : resposta);
        auto primeiraImpressao = [&] { ImprimirNFe_NFCeManagerEdoc("", retorno.chaveAcesso, nfe ? TeNFE : teNFCE, "I"); };
        if (retorno.situacao == "A") {
            fita(mmFita, clGreen, true);
            l("   Autorizado o uso da " + W);
            primeiraImpressao();
        } else if (forma.codigo == 1) {
            fita(mmFita, clRed, true);
            l("   " + retorno.descricaoRetorno);
        } else if (retorno.situacao == "R" || retorno.situacao == "ENVIADA" || retorno.situacao == "REGISTRADA") {
            // A contingency document that was accepted is printed at once, without waiting for its
            // authorisation. One that came back as P or in another state falls to the red message
            // below and is not printed.
            fita(mmFita, clGreen, true);
            l("   " + retorno.descricaoRetorno);
            primeiraImpressao();
        } else {
            fita(mmFita, clRed, true);
            l("   " + retorno.descricaoRetorno);
        }
        // The message is already on the tape. Clearing it here means that, for an NF-e, EnviarNFCe
        // finds a description only when the handler below has set one.
        if (nfe) retorno.descricaoRetorno.clear();
    } catch (const std::exception& e) {
        // The error is not passed on: EnviarNFCe learns of it from this flag and the description,
        // and the closing lines are still written.
        erroEnvio_ = true;
        fita(mmFita, clRed, true);
        l(std::string("   ") + e.what());
        // Assigned on each NFC-e error, so a different error resets it. NF-e errors leave it as it
        // was.
        if (!nfe) exceptionStandBy = Contem(AnsiUpperCase(e.what()), "ESPDMANNFCESTANDBYEXCEPTION");
        retorno.descricaoRetorno = e.what();
    }
    fita(mmFita, clBlack, false);
    l(" ");
    l("Término do Envio da " + W + " a SEFAZ");
    l("----------------------------------------");
}

// ---------------------------------------------------------------- service status

namespace {

// A status text read by its cut points: the environment, the mode word up to FimModo, the
// contingency and normal service states each Pula characters past their marks.
std::string LeStatus(const std::string& retorno, const std::string& fimModo, size_t pula, TStatusNFCe& st) {
    // The text is consumed from left to right, each mark dropping all that precedes it, so the
    // marks are looked for in the order in which they appear. "AMBIENTE=2|MODOATUAL=Normal|..."
    // gives the environment 2 and goes on from "Normal".
    std::string s = Trim(SubstituiTexto(retorno, "\r\n", " "));
    auto limpa = [](std::string t) {
        // Separators become spaces so that the trim removes them at the ends: "Normal|" has to
        // become "Normal" for the callers' exact comparison.
        for (char& c : t)
            if (c == '|' || c == ';') c = ' ';
        return Trim(t);
    };
    // A missing mark leaves the text where it was. A skip beyond the end gives an empty text,
    // where substr would throw.
    auto depois = [&](const std::string& marca, size_t extra) {
        size_t p = s.find(marca);
        if (p == std::string::npos) return;
        p += marca.size() + extra;
        s = p < s.size() ? s.substr(p) : std::string();
    };
    auto antes = [&](const std::string& marca) {
        size_t p = s.find(marca);
        return limpa(p == std::string::npos ? s : s.substr(0, p));
    };
    depois("AMBIENTE=", 0);
    st.Ambiente = antes("MODOATUAL");
    depois("MODOATUAL=", 0);
    const std::string modo = antes(fimModo);
    depois("SCAN=", pula);
    st.SitScan = antes("NORMAL=");
    depois("NORMAL=", pula);
    st.SitSefaz = antes("[Estatística]");
    return modo;
}

}  // namespace

// The mode word is compared with its exact case. An unknown one leaves Modo at the structure's
// initial value.
TStatusNFCe TEdocNFCe::ValidarStatusNFCe(const std::string& retorno) {
    TStatusNFCe st;
    const std::string modo = LeStatus(retorno, "NORMAL=", 4, st);
    if (modo == "Normal") st.Modo = 0;
    else if (modo == "FSDA" || modo == "FS") st.Modo = 1;
    else if (modo == "DPEC") st.Modo = 2;
    else if (modo == "SCAN") st.Modo = 3;
    return st;
}

// The NF-e text has the mode followed by "SCAN=" and longer gaps after the marks, hence the other
// end mark and 13 instead of 4. It also knows the modes 4, shared by SVCAN and EPEC, and 5.
TStatusNFCe TEdocNFCe::ValidarStatusNFeParametros(const std::string& retorno) {
    TStatusNFCe st;
    const std::string modo = LeStatus(retorno, "SCAN=", 13, st);
    if (modo == "Normal") st.Modo = 0;
    else if (modo == "FSDA" || modo == "FS") st.Modo = 1;
    else if (modo == "DPEC") st.Modo = 2;
    else if (modo == "SCAN") st.Modo = 3;
    else if (modo == "SVCAN" || modo == "EPEC") st.Modo = 4;
    else if (modo == "SVCRS") st.Modo = 5;
    return st;
}

bool TEdocNFCe::CertificadoVencidoNFCe(const std::string& status) {
    return Contem(AnsiUpperCase(status), "CERTIFICADO VENCIDO EM");
}

TStatusNFCe TEdocNFCe::ConsultarStatusNFCe(TRichEdit* mmFita) {
    try {
        linha("Consultando Status do Serviço...", mmFita, 0);
        const std::string r = clienteNFCe_.Get("/ManagerAPIWeb/nfce/status");
        TStatusNFCe st = ValidarStatusNFCe(r);
        linha("   " + r, mmFita, 0);
        return st;
    } catch (const std::exception& e) {
        throw Exception(e.what());
    }
}

TStatusNFCe TEdocNFCe::ConsultarStatusNFe(TRichEdit* mmFita) {
    try {
        const std::string r = clienteNFCe_.Get("/ManagerAPIWeb/nfe/status");
        TStatusNFCe st;
        // A reply about an expired certificate is not treated as an error: the check and the
        // parsing are skipped, the status returns with its initial values, and the reply still
        // goes to the tape.
        if (!CertificadoVencidoNFCe(r)) {
            clienteNFCe_.validaException(r);
            st = ValidarStatusNFeParametros(r);
        }
        linha("   " + r, mmFita, 0);
        return st;
    } catch (const std::exception& e) {
        throw Exception(e.what());
    }
}

// False when the client recognises an error in the reply's text. An exception raised by the
// request itself is not caught here and goes to the caller.
bool TEdocNFCe::verificarManagerAtivoNFCe() {
    return !clienteNFCe_.validaExceptionSemRetornarExcecao(clienteNFCe_.Get("/ManagerAPIWeb/nfce/modo"));
}
