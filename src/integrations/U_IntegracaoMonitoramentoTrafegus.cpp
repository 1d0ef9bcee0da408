// The trip-monitoring form's Trafegus path: the vehicle, driver, assistant and carrier known
// to Trafegus (looked up, registered when unknown, their codes kept), then the trip inserted
// with its origin, stops, CT-e and NF-e.

#include <nlohmann/json.hpp>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "src/core/C_Global_Form.h"
#include "src/integrations/U_IntegracaoMonitoramentoViagens.h"

namespace {

using json = nlohmann::ordered_json;
using QueryPtr = std::unique_ptr<TQuery, TComponentFree>;

// TColor holds blue, green and red from the high byte down to the low one, so 255 is pure red and
// 32768 (0x8000) is a green at half strength.
constexpr TColor kPreto = 0;
constexpr TColor kVermelho = 255;
constexpr TColor kVerde = 32768;

// Builds the query with its SQL but does not open it. Parameter values arrive later through
// Reabre, so the same object can be run again for another load list or customer.
TQuery* NovaQuery(TComponent* owner, const std::string& nome, const std::string& sql) {
    auto* q = NovoComponente<TQuery>(owner, nullptr, nome);
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(sql);
    return q;
}

// Closes the query before binding, so that Open runs it again with the new values instead of
// keeping the old rows. A name the SQL does not have is skipped, which lets InserirViagem pass one
// parameter list to six different queries. Afterwards the cursor stands on the first row, and
// loops elsewhere count on that.
void Reabre(TQuery* q, std::initializer_list<std::pair<const char*, Variant>> params) {
    q->Close();
    for (const auto& [nome, valor] : params)
        if (TParam* p = q->Params.FindParam(nome)) p->SetValue(valor);
    q->Open();
}

// Reads the current row only. A closed query and one without rows both give an empty string, so
// callers can fill the JSON without testing first, but they cannot tell "no row" from "empty
// field".
std::string Texto(TQuery* q, const char* campo) {
    return q->Active() && !q->IsEmpty() ? q->FieldByName(campo)->AsString() : std::string();
}

// Runs one statement on a temporary query that has no owner; the QueryPtr frees it even when
// ExecSQL throws. Unlike Reabre, it does not test whether a parameter was found, so each name
// passed must occur in the SQL.
void Executa(const std::string& sql, std::initializer_list<std::pair<const char*, Variant>> params) {
    QueryPtr q(new TQuery(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(sql);
    for (const auto& [nome, valor] : params) q->ParamByName(nome)->SetValue(valor);
    q->ExecSQL();
}

// Company 0 means no company filter: DECODE then returns R.CODIGO_EMPRESA and the column is
// compared with itself. With 3, only rows of company 3 pass. The fragment starts with AND and uses
// the alias R, so it has to follow a WHERE in a query that calls ROMANEIO R.
const char* const kEmpresa = "   AND R.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA, 0, R.CODIGO_EMPRESA, :CODIGO_EMPRESA)\r\n";

// The stops of the load list by the delivery-address rule: the shipment customer when set, the
// delivery place's address when the order names one; foreign ("EX") stops left out.
std::string Paradas(const std::string& ordem) {
    // Grouping by customer turns several orders for one customer into a single stop, placed by its
    // lowest ORDEM_CARREGAMENTO; "ORDER BY 2" refers to that second column. The NVL to ' ' keeps
    // stops whose state is null, because NULL <> 'EX' is not true in SQL and would drop them. The
    // argument is pasted in as SQL text, so it must be a sort direction.
    return std::string(
               "SELECT C.CODIGO_CLIENTE, MIN(P.ORDEM_CARREGAMENTO) ORDEM_CARREGAMENTO,\r\n"
               "       MAX(C.NOME_FANTAZIA) NOME_FANTAZIA, MAX(C.CGC) CGC,\r\n"
               "       MAX(CASE WHEN P.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.ENDERECO ELSE LE.ENDERECO END) ENDERECO,\r\n"
               "       MAX(CASE WHEN P.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.NUMERO ELSE LE.NUMERO END) NUMERO,\r\n"
               "       MAX(CASE WHEN P.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.CIDADE ELSE LE.CIDADE END) MUNICIPIO,\r\n"
               "       MAX(CASE WHEN P.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.BAIRRO ELSE LE.BAIRRO END) BAIRRO,\r\n"
               "       MAX(UPPER(CASE WHEN P.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.UF ELSE LE.UF END)) ESTADO,\r\n"
               "       MAX(CASE WHEN P.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.CEP ELSE LE.CEP END) CEP,\r\n"
               "       MAX(CASE WHEN P.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.LATITUDE ELSE LE.LATITUDE END) LATITUDE,\r\n"
               "       MAX(CASE WHEN P.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.LONGITUDE ELSE LE.LONGITUDE END) LONGITUDE,\r\n"
               "       MAX(CID.CODIGO_MUNICIPIO_IBGE) CODIGO_MUNICIPIO_IBGE\r\n"
               "  FROM KODRU_VEN.ROMANEIO R\r\n"
               "  JOIN KODRU_VEN.PEDIDO P ON P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO\r\n"
               "  JOIN KODRU_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NVL(P.CODIGO_CLIENTE_REMESSA, P.CODIGO_CLIENTE)\r\n"
               "  LEFT JOIN KODRU_FIN.LOCAL_ENTREGA LE ON LE.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA\r\n"
               "  LEFT JOIN KODRU_FIN.CIDADE CID\r\n"
               "    ON CID.ID_CIDADE = CASE WHEN P.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.CODIGO_CIDADE ELSE LE.CODIGO_CIDADE END\r\n"
               " WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO\r\n") +
           kEmpresa +
           "   AND NVL(UPPER(CASE WHEN P.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.UF ELSE LE.UF END), ' ') <> 'EX'\r\n"
           " GROUP BY C.CODIGO_CLIENTE\r\n"
           " ORDER BY 2 " + ordem;
}

// Ends after the joins so that each user can add its own join, WHERE and ORDER BY. DISTINCT lists
// a CT-e once even when several notes lead to it, and ID_CTE has to stay in the select list
// because Oracle sorts a DISTINCT result only by selected expressions.
const char* const kConhecimentos =
    "SELECT DISTINCT CT.NUMERO_DOCUMENTO, CT.VALOR_PRESTACAO_SERVICO_TOTAL, CT.ID_CTE\r\n"
    "  FROM KODRU_FIS.CTE CT\r\n"
    "  JOIN KODRU_FIS.CTE_VIAGEM_PEDIDO VP ON VP.ID_CTE_VIAGEM_PEDIDO = CT.ID_CTE_VIAGEM_PEDIDO\r\n"
    "  JOIN KODRU_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = VP.SEQUENCIAL_NOTA_SAIDA\r\n"
    "  JOIN KODRU_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = NS.SEQUENCIAL_ROMANEIO\r\n";

// Replaces just these six letters, as strings because they can take more than one byte.
// "CONCEIÇÃO" becomes "CONCEICAO", while "SÃO JOSÉ" becomes "SAO JOSÉ": other accented letters
// pass through unchanged.
std::string Dobra(std::string s) {
    for (const auto& [de, para] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Ç", "C"}, {"Ã", "A"}, {"Õ", "O"}, {"ç", "c"}, {"ã", "a"}, {"õ", "o"}})
        s = ReplaceStr(s, de, para);
    return s;
}

// Keeps the digits and drops the rest, so "12.345-678" gives "12345678". The length is not
// checked, and empty text stays empty.
std::string Digitos(const std::string& s) {
    std::string r;
    for (char c : s)
        if (c >= '0' && c <= '9') r += c;
    return r;
}

}  // namespace

// The 50-character address: "<address>,<number>", the address cut so that the whole fits.
std::string EnderecoTrafegus(const std::string& endereco, const std::string& numero) {
    // Trimming comes first so that outer blanks do not use up the 50 characters. The comma is
    // added even without a number: "Rua A" with an empty number gives "Rua A,".
    const std::string e = Trim(endereco), n = Trim(numero);
    const std::string junto = e + "," + n;
    if (Length(junto) <= 50) return junto;
    // The 49 leaves room for the comma. A 60-character address with number "123" is cut to 49 - 3
    // = 46, and 46 + 1 + 3 makes 50. A 48-character address with the same number joins to 52, is
    // cut to 48 - 3 = 45 and ends at 49. The number itself is not shortened; a negative cut
    // becomes 0.
    const int corte = std::min(Length(e), 49) - Length(n);
    return Copy(e, 1, corte < 0 ? 0 : corte) + "," + n;
}

// Has to run before the other Trafegus methods, which use these query members without a null test.
// Only the SQL is set here; each method binds and opens what it needs.
void TF_IntegracaoMonitoramentoViagens::CriaQuerysTrafegus() {
    // The left joins keep the load list's row when the carrier, driver or assistant is missing.
    // POSSUI_ENTREGADOR is what EnviaTrafegus reads to decide on the assistant step; while this
    // query is closed, Texto returns an empty string and that step is skipped.
    Q_BuscaAjudanteRomaneio = NovaQuery(this, "Q_BuscaAjudanteRomaneio", std::string(
        "SELECT T.RAZAO_SOCIAL, FM.NOME MOTORISTA_NOME, FE.ID_ENTIDADE ID_ENTIDADE_ENTREGADOR,\r\n"
        "       EE.CPF_CNPJ CPF_CNPJ_ENTREGADOR, FE.NOME ENTREGADOR_NOME,\r\n"
        "       CASE WHEN R.CODIGO_ENTREGADOR IS NULL AND R.CODIGO_ENTREGADOR2 IS NULL THEN 0 ELSE 1 END POSSUI_ENTREGADOR\r\n"
        "  FROM KODRU_VEN.ROMANEIO R\r\n"
        "  LEFT JOIN KODRU_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA\r\n"
        "  LEFT JOIN KODRU_RH.FUNCIONARIO FM ON FM.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA\r\n"
        "  LEFT JOIN KODRU_RH.FUNCIONARIO FE ON FE.CODIGO_FUNCIONARIO = R.CODIGO_ENTREGADOR\r\n"
        "  LEFT JOIN KODRU_VEN.ENTIDADE EE ON EE.ID_ENTIDADE = FE.ID_ENTIDADE\r\n"
        " WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO\r\n") + kEmpresa);
    // The inner joins need a carrier and at least one outgoing note; otherwise there is no row and
    // the texts read from it are empty. VIAG_TTRA_CODIGO is '2' as soon as one note has UF_DEST
    // different from UF. The D in the TO_CHAR mask prints the session's decimal sign, which is why
    // InserirViagem turns a comma into a point. A null SITUACAO counts as 'A', so only 'C' is left
    // out.
    Q_InserirViagemTrafegus = NovaQuery(this, "Q_InserirViagemTrafegus", std::string(
        "SELECT R.SEQUENCIAL_ROMANEIO VIAG_CODIGO_EXTERNO,\r\n"
        "       CASE WHEN EXISTS (SELECT 1 FROM KODRU_MAT.NOTA_SAIDA N2 WHERE N2.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO\r\n"
        "                            AND N2.UF_DEST <> N2.UF) THEN '2' ELSE '1' END VIAG_TTRA_CODIGO,\r\n"
        "       PA.CODIGO_PGR_PADRAO VIAG_PGPG_CODIGO, T.CGC DOCUMENTO_TRANSPORTADOR, T.RAZAO_SOCIAL, T.ID_ENTIDADE,\r\n"
        "       TO_CHAR(SUM(NVL(NS.VALOR_TOTAL, 0)), 'FM999999999990D00') VIAG_VALOR_CARGA,\r\n"
        "       PA.CNPJ_EMBARCADOR_TRAFEGUS CNPJ_EMBA\r\n"
        "  FROM KODRU_VEN.ROMANEIO R\r\n"
        "  JOIN KODRU_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO\r\n"
        "  JOIN KODRU_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA\r\n"
        "  LEFT JOIN KODRU_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = R.CODIGO_EMPRESA\r\n"
        " WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO\r\n") + kEmpresa +
        "   AND NVL(R.SITUACAO, 'A') <> 'C'\r\n"
        " GROUP BY R.SEQUENCIAL_ROMANEIO, PA.CODIGO_PGR_PADRAO, T.CGC, T.RAZAO_SOCIAL, T.ID_ENTIDADE, PA.CNPJ_EMBARCADOR_TRAFEGUS");
    Q_VeiculoTrafegus = NovaQuery(this, "Q_VeiculoTrafegus", std::string(
        "SELECT EQ.NUMERO_PLACA PLACA, R.UF_PLACA FROM KODRU_VEN.ROMANEIO R\r\n"
        "  JOIN KODRU_FRO.EQUIPAMENTO EQ ON EQ.CODIGO_EQUIPAMENTO = R.CODIGO_VEICULO\r\n"
        " WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO\r\n") + kEmpresa);
    // The driver must exist for a row to appear, but ENTIDADE is left-joined: a driver without
    // that record still yields a row, with an empty CPF_MOTO.
    Q_MotoristaTrafegus = NovaQuery(this, "Q_MotoristaTrafegus", std::string(
        "SELECT F.NOME MOTORISTA_NOME, E.CPF_CNPJ CPF_MOTO FROM KODRU_VEN.ROMANEIO R\r\n"
        "  JOIN KODRU_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA\r\n"
        "  LEFT JOIN KODRU_VEN.ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE\r\n"
        " WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO\r\n") + kEmpresa);
    // Address data come from the company; the coordinates come from the customer record that has
    // the same CGC. The left join keeps the origin, with empty coordinates, when no such customer
    // exists.
    Q_OrigemEmpresaTrafegus = NovaQuery(this, "Q_OrigemEmpresaTrafegus", std::string(
        "SELECT R.SEQUENCIAL_ROMANEIO, E.NOME_FANTASIA, E.ENDERECO, E.CEP, E.NUMERO, E.BAIRRO, E.CIDADE, E.UF,\r\n"
        "       C.LATITUDE REFE_LATITUDE, C.LONGITUDE REFE_LONGITUDE, C.CODIGO_CLIENTE\r\n"
        "  FROM KODRU_VEN.ROMANEIO R\r\n"
        "  JOIN KODRU_FIS.EMPRESA E ON E.CODIGO_EMPRESA = R.CODIGO_EMPRESA\r\n"
        "  LEFT JOIN KODRU_FIN.CLIENTE C ON C.CGC = E.CGC\r\n"
        " WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO\r\n") + kEmpresa);
    Q_LocalEntregaTrafegus = NovaQuery(this, "Q_LocalEntregaTrafegus", Paradas("ASC"));
    // Same SQL as the query above, yet a separate object: InserirViagem walks the other one to its
    // end, while this one stays on its first row, the stop with the lowest loading order, which
    // becomes the destination.
    Q_ClienteUltimaEntregaTrafegus = NovaQuery(this, "Q_ClienteUltimaEntregaTrafegus", Paradas("ASC"));
    // The customer is chosen by the same NVL rule as in Paradas. The two must stay alike, or a
    // CT-e would no longer be found under the stop its order belongs to.
    Q_ConhecimentosTrafegus = NovaQuery(this, "Q_ConhecimentosTrafegus", std::string(kConhecimentos) +
        "  JOIN KODRU_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO\r\n"
        " WHERE CT.SITUACAO = 'A' AND R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO\r\n" + kEmpresa +
        "   AND NVL(P.CODIGO_CLIENTE_REMESSA, P.CODIGO_CLIENTE) = :CODIGO_CLIENTE\r\n ORDER BY CT.ID_CTE");
    // Has no customer condition, so it covers the whole load list. The PEDIDO join still filters:
    // a note without a matching order brings in no CT-e.
    Q_ConhecimentoUltimaEntregaTrafegus = NovaQuery(this, "Q_ConhecimentoUltimaEntregaTrafegus", std::string(kConhecimentos) +
        "  JOIN KODRU_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO\r\n"
        " WHERE CT.SITUACAO = 'A' AND R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO\r\n" + kEmpresa +
        " ORDER BY CT.ID_CTE");
    // Filters by load list as well as by CT-e, so a CT-e lists only those of its notes that belong
    // to the load list being sent.
    Q_NFeConhecimentosTrafegus = NovaQuery(this, "Q_NFeConhecimentosTrafegus", std::string(
        "SELECT NF.NUMERO_DOCUMENTO VNFI_NUMERO, NS.SEQUENCIAL_PEDIDO VNFI_PEDIDO, NS.VALOR_TOTAL VNFI_VALOR\r\n"
        "  FROM KODRU_FIS.CTE CT\r\n"
        "  JOIN KODRU_FIS.CTE_VIAGEM_PEDIDO VP ON VP.ID_CTE_VIAGEM_PEDIDO = CT.ID_CTE_VIAGEM_PEDIDO\r\n"
        "  JOIN KODRU_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = VP.SEQUENCIAL_NOTA_SAIDA\r\n"
        "  JOIN KODRU_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL\r\n"
        "  JOIN KODRU_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = NS.SEQUENCIAL_ROMANEIO\r\n"
        " WHERE CT.ID_CTE = :ID_CTE AND R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO\r\n") + kEmpresa +
        " ORDER BY NS.SEQUENCIAL_NOTA_SAIDA");
}

namespace {

// What every Trafegus registration and look-up shares.
struct TTrafegus {
    const char* tag;
    const char* inicio;
    // Name of the reply field that carries the Trafegus code. It differs by operation, and its
    // absence from the reply is what counts as a refusal.
    const char* campoCodigo;
};

}  // namespace

// Posts one registration and stores the code that comes back. When it returns, it returns true,
// even after a refusal: a refusal is passed on through vErro, and a failed request leaves by
// Abort. The index is used unchecked, so it must be 0 to 3.
bool TF_IntegracaoMonitoramentoViagens::RegistraTrafegus(int qual, double AIdAPI, const std::string& ARecurso) {
    // 0 carrier, 1 driver, 2 assistant, 3 vehicle.
    static const TTrafegus ops[] = {{"EnviarTransportador", "Enviando Transportador", "codigo_transportador"},
                                    {"EnviarMotorista", "Enviando Motorista", "codigo_motorista"},
                                    {"EnviarAjudante", "Enviando ajudante", "codigo_embarcador"},
                                    {"EnviarVeiculo", "Enviando veículo", "codigo_veiculo"}};
    const TTrafegus& op = ops[qual];
    exibirLog(op.inicio, kPreto);
    // The resource check comes before RECURSO is read, so the address is taken only for a resource
    // that was accepted.
    if (!ConfereRecurso(AIdAPI, ARecurso, op.tag)) Abort();
    const std::string url = Q_ParametrosIntegracao->FieldByName("RECURSO")->AsString();
    const std::string numero = FloatToStr(vSequencialRomaneio);
    // ordered_json keeps members in the order they are written here. The explicit json::array
    // makes each body a one-element list holding an object, the shape used for registrations;
    // AtualizaTrafegus sends its fields without that wrapper.
    json corpo;
    std::string rotulo, chave;
    switch (qual) {
        case 0:
            corpo = {{"transportador", json::array({{{"documento_transportador", Texto(Q_InserirViagemTrafegus, "DOCUMENTO_TRANSPORTADOR")},
                                                     {"tipo_pessoa", "pjur"},
                                                     {"nome", Texto(Q_InserirViagemTrafegus, "RAZAO_SOCIAL")},
                                                     {"razao_social", Texto(Q_InserirViagemTrafegus, "RAZAO_SOCIAL")}}})}};
            rotulo = "EnviarTransportador Romaneio: " + numero;
            chave = Texto(Q_InserirViagemTrafegus, "DOCUMENTO_TRANSPORTADOR");
            break;
        case 1:
            corpo = {{"motorista", json::array({{{"cpf_motorista", Texto(Q_Romaneio, "CPF_CNPJ_MOTORISTA")},
                                                 {"nome", Texto(Q_Romaneio, "NOME")}}})}};
            rotulo = "EnviarMotorista Romaneio: " + numero;
            chave = Texto(Q_Romaneio, "ID_ENTIDADE_MOTORISTA");
            break;
        case 2:
            corpo = {{"ajudante", json::array({{{"cpf_ajudante", Texto(Q_BuscaAjudanteRomaneio, "CPF_CNPJ_ENTREGADOR")},
                                                {"nome", Texto(Q_BuscaAjudanteRomaneio, "ENTREGADOR_NOME")}}})}};
            rotulo = "EnviarAjudante Romaneio: " + numero;
            chave = Texto(Q_BuscaAjudanteRomaneio, "ID_ENTIDADE_ENTREGADOR");
            break;
        default:
            corpo = {{"veiculo", json::array({{{"placa", Texto(Q_Romaneio, "PLACA_VEICULO")},
                                               {"tipo_veiculo", Texto(Q_Romaneio, "TIPO_RODADO")}}})}};
            rotulo = "EnviarVeiculo Placa: " + Texto(Q_Romaneio, "PLACA_VEICULO");
            chave = numero;
    }
    // dump() needs valid UTF-8 and throws on other bytes, so the texts read from the database must
    // already be in that encoding.
    const std::string texto = corpo.dump();
    // The assistant step leaves vMsgRetorno alone throughout, so the driver step's result survives
    // it. For the vehicle the old message is cleared only after the request has come back.
    if (qual != 2 && qual != 3) vMsgRetorno.clear();
    TRespostaRest r;
    try {
        r = ExecutaRest("POST", url, texto, true);
    } catch (const std::exception& e) {
        static const char* const falhas[] = {"Atenção! Falha no Envio do Transportador - ", "Atenção! Falha no Envio do Motorista - ",
                                             "Atenção! Falha no Envio do Ajudante - ", "Atenção! Falha no Envio de Veículo - "};
        // A request that throws ends the run for all four kinds, the assistant included, because
        // Abort leaves the method. Only a reply without a code gets the milder treatment further
        // down.
        Falha(UltimoStatusRest(), op.tag, texto, rotulo);
        if (qual != 2) vMsgRetorno = "Falha";
        exibirLog(falhas[qual] + (r.texto.empty() ? std::string(e.what()) : r.texto), kVermelho);
        Abort();
    }
    if (qual == 3) vMsgRetorno.clear();
    // Success is judged by the code in the reply, not by the HTTP status.
    const std::string codigo = getCamposJsonString(r.texto, op.campoCodigo);
    // The assistant's call is logged before the outcome is known, so the success branch below
    // skips it. A refusal then adds a second entry, with 999 as its status.
    if (qual == 2) RegistraLogIntegracao(ARecurso, 0, AIdAPI, r.status, chave, texto, r.texto, rotulo);
    if (!codigo.empty()) {
        // Drivers and assistants are both employees, so their codes go to the same FUNCIONARIO
        // column, found by ID_ENTIDADE. The carrier has no branch here: its code is not stored.
        if (qual == 1)
            Executa("UPDATE KODRU_RH.FUNCIONARIO SET ID_MOTORISTA_TRAFEGUS = :C WHERE ID_ENTIDADE = :E",
                    {{"C", codigo}, {"E", Texto(Q_Romaneio, "ID_ENTIDADE_MOTORISTA")}});
        if (qual == 2)
            Executa("UPDATE KODRU_RH.FUNCIONARIO SET ID_MOTORISTA_TRAFEGUS = :C WHERE ID_ENTIDADE = :E",
                    {{"C", codigo}, {"E", Texto(Q_BuscaAjudanteRomaneio, "ID_ENTIDADE_ENTREGADOR")}});
        if (qual == 3)
            Executa("UPDATE KODRU_FRO.EQUIPAMENTO SET ID_INTEGRACAO_TRAFEGUS = :C WHERE CODIGO_EQUIPAMENTO = :E",
                    {{"C", codigo}, {"E", Texto(Q_Romaneio, "CODIGO_VEICULO")}});
        static const char* const verdes[] = {"Transportador enviado com sucesso!", "Motorista enviado com sucesso!",
                                             "Ajudante enviado com sucesso!", "Veículo enviado com sucesso!"};
        if (qual != 2) vMsgRetorno = "Sucesso";
        if (qual != 2) RegistraLogIntegracao(ARecurso, 0, AIdAPI, r.status, chave, texto, r.texto, rotulo);
        exibirLog(verdes[qual], kVerde);
        return true;
    }
    // Refused: the reason in red; only the assistant lets the run go on.
    std::string erro;
    // A reply that is not JSON must not hide the refusal: the parse error is swallowed and the
    // message is simply "Falha! " with nothing after it. An error that is not a string is shown as
    // its JSON text.
    try {
        const json j = json::parse(r.texto);
        if (j.is_object() && j.contains("error")) erro = j["error"].is_string() ? j["error"].get<std::string>() : j["error"].dump();
    } catch (const std::exception&) {
    }
    exibirLog("Falha! " + erro, kVermelho);
    // vErro is what makes EnviaTrafegus skip the remaining steps. Leaving it untouched for the
    // assistant is how the trip can still be sent without one.
    if (qual != 2) {
        vErro = true;
        vMsgRetorno = "Falha";
    }
    if (qual != 3) RegistraLogIntegracao(ARecurso, 0, AIdAPI, 999, chave, texto, r.texto, rotulo);
    return true;
}

// Sends the current data by PUT to an address that ends in the record's key, then stores the
// returned code. The index differs from the sibling methods: the driver is 0 here but 1 in
// RegistraTrafegus and BuscaTrafegus, and the vehicle is 2 here, 3 there and 0 in the look-up.
bool TF_IntegracaoMonitoramentoViagens::AtualizaTrafegus(int qual, double AIdAPI, const std::string& ARecurso) {
    // 0 driver, 1 assistant, 2 vehicle.
    struct TAtualiza {
        const char* tag;
        const char* inicio;
        const char* campoCodigo;
        const char* falha;
    };
    static const TAtualiza ops[] = {
        {"AtualizarMotorista", "Atualizando motorista", "codigo", "Atenção! Falha na Atualização do Motorista - "},
        {"AtualizarAjudante", "Atualizando judante", "codigo_embarcador", "Atenção! Falha na Atualização do Ajudante - "},
        {"AtualizarVeiculo", "Atualizando veículo", "codigo", "Atenção! Falha na Atualização do Veículo - "}};
    const TAtualiza& op = ops[qual];
    exibirLog(op.inicio, kPreto);
    if (!ConfereRecurso(AIdAPI, ARecurso, op.tag)) Abort();
    const std::string numero = FloatToStr(vSequencialRomaneio);
    json corpo;
    std::string sufixo, rotulo, chave;
    switch (qual) {
        case 0:
            corpo = {{"cpf_motorista", Texto(Q_Romaneio, "CPF_CNPJ_MOTORISTA")}, {"nome", Texto(Q_Romaneio, "NOME")}};
            // The driver is addressed by the Trafegus code stored earlier, so that code must
            // already be in Q_Romaneio. The assistant goes by CPF and the vehicle by plate.
            sufixo = Texto(Q_Romaneio, "ID_MOTORISTA_TRAFEGUS");
            rotulo = numero;
            chave = Texto(Q_Romaneio, "ID_ENTIDADE_MOTORISTA");
            break;
        case 1:
            corpo = {{"cpf_ajudante", Texto(Q_BuscaAjudanteRomaneio, "CPF_CNPJ_ENTREGADOR")},
                     {"nome", Texto(Q_BuscaAjudanteRomaneio, "ENTREGADOR_NOME")}};
            sufixo = Texto(Q_BuscaAjudanteRomaneio, "CPF_CNPJ_ENTREGADOR");
            rotulo = numero;
            chave = Texto(Q_BuscaAjudanteRomaneio, "ID_ENTIDADE_ENTREGADOR");
            break;
        default:
            corpo = {{"placa", Texto(Q_Romaneio, "PLACA_VEICULO")}, {"tipo_veiculo", Texto(Q_Romaneio, "TIPO_RODADO")}};
            sufixo = Texto(Q_Romaneio, "PLACA_VEICULO");
            rotulo = sufixo;
            chave = numero;
    }
    const std::string texto = corpo.dump();
    TRespostaRest r;
    try {
        r = ExecutaRest("PUT", Q_ParametrosIntegracao->FieldByName("RECURSO")->AsString() + sufixo, texto, true);
    } catch (const std::exception& e) {
        Falha(UltimoStatusRest(), op.tag, texto, numero);
        exibirLog(op.falha + (r.texto.empty() ? std::string(e.what()) : r.texto), kVermelho);
        Abort();
    }
    // Any other status ends the update here: no code is stored, no integration entry is written
    // and vErro stays as it was.
    if (r.status != 200) return true;
    if (qual != 1) exibirLog(op.inicio, kPreto);
    // The driver's and the assistant's codes are direct members of the reply.
    std::string codigo;
    if (qual == 2) {
        codigo = getCamposJsonString(r.texto, op.campoCodigo);
    } else {
        // With exceptions turned off, a malformed reply becomes a discarded value that is not an
        // object, so the code stays empty. The contains test must come before the [] access,
        // because a const json may not be indexed with an absent key. Null is excluded since
        // dump() would turn it into the text "null"; a numeric 123 becomes "123".
        const json j = json::parse(r.texto, nullptr, false);
        if (j.is_object() && j.contains(op.campoCodigo) && !j[op.campoCodigo].is_null())
            codigo = j[op.campoCodigo].is_string() ? j[op.campoCodigo].get<std::string>() : j[op.campoCodigo].dump();
    }
    // A reply without the code keeps the one stored.
    if (!codigo.empty()) {
        // For the driver and the assistant, chave already holds the ID_ENTIDADE, so one UPDATE
        // serves both.
        if (qual == 2)
            Executa("UPDATE KODRU_FRO.EQUIPAMENTO SET ID_INTEGRACAO_TRAFEGUS = :C WHERE CODIGO_EQUIPAMENTO = :E",
                    {{"C", codigo}, {"E", Texto(Q_Romaneio, "CODIGO_VEICULO")}});
        else
            Executa("UPDATE KODRU_RH.FUNCIONARIO SET ID_MOTORISTA_TRAFEGUS = :C WHERE ID_ENTIDADE = :E",
                    {{"C", codigo}, {"E", chave}});
    }
    // The second argument follows the kind of call: 0 for registrations and the trip insertion, 1
    // for this update, 2 for look-ups.
    RegistraLogIntegracao(ARecurso, 1, AIdAPI, r.status, chave, texto, r.texto, rotulo);
    return true;
}

// Looks the record up by its key. A code in the reply is stored locally; a reply without one leads
// straight to RegistraTrafegus. As there, a refusal shows in vErro rather than in the return
// value.
bool TF_IntegracaoMonitoramentoViagens::BuscaTrafegus(int qual, double AIdAPI, const std::string& ARecurso) {
    // 0 vehicle, 1 driver, 2 assistant, 3 carrier.
    struct TBusca {
        const char* tag;
        const char* inicio;
        const char* achou;
        TColor corAchou;
        const char* naoAchou;
        TColor corNaoAchou;
        const char* falha;
    };
    static const TBusca ops[] = {
        {"BuscarVeiculo", "Buscando veículo", "Veículo encontrado, iniciando atualização do veículo", kVerde,
         "Veículo não encontrado, iniciando inclusão do veículo", kPreto, "Atenção! Falha na Busca de Veículo - "},
        {"BuscarMotorista", "Buscando motorista", "Motorista encontrado, iniciando atualização do motorista", kVerde,
         "Motorista não encontrado, iniciando inclusão do motorista", kPreto, "Atenção! Falha na Busca de Motorista - "},
        {"BuscarAjudante", "Buscando Ajudante", "Ajudante encontrado, iniciando atualização do ajudante", kPreto,
         "Ajudante não encontrado, iniciando inclusão do ajudante", kVerde, "Atenção! Falha na Busca do Ajudante - "},
        {"BuscarTransportador", "Buscando Transportador", "Transportador encontrado", kVerde,
         "Transportador não encontrado, iniciando inclusão do transportador", kVerde,
         "Atenção! Falha na Busca do Transportador - "}};
    const TBusca& op = ops[qual];
    exibirLog(op.inicio, kPreto);
    const std::string numero = FloatToStr(vSequencialRomaneio);
    // The carrier's document comes from the trip query, so that query must be open before the
    // address is built; RegistraTrafegus reads the same row if the carrier has to be registered.
    // The other kinds rely on Q_Romaneio and Q_BuscaAjudanteRomaneio, which are not opened here.
    if (qual == 3)
        Reabre(Q_InserirViagemTrafegus, {{"SEQUENCIAL_ROMANEIO", vSequencialRomaneio}, {"CODIGO_EMPRESA", vCodigoEmpresa}});
    if (!ConfereRecurso(AIdAPI, ARecurso, op.tag)) {
        // Only the driver look-up names the missing resource in an exception; the others stop
        // through Abort.
        if (qual == 1) throw Exception("Atenção, recurso " + ARecurso + " não parametrizado na API " + FloatToStr(AIdAPI));
        Abort();
    }
    std::string sufixo, rotulo, chave;
    switch (qual) {
        case 0:
            sufixo = Texto(Q_Romaneio, "PLACA_VEICULO");
            rotulo = "BuscarVeiculo Placa: " + sufixo;
            chave = numero;
            break;
        case 1:
            sufixo = Texto(Q_Romaneio, "CPF_CNPJ_MOTORISTA");
            rotulo = "BuscarMotorista Romaneio: " + numero;
            chave = Texto(Q_Romaneio, "ID_ENTIDADE_MOTORISTA");
            break;
        case 2:
            sufixo = Texto(Q_BuscaAjudanteRomaneio, "CPF_CNPJ_ENTREGADOR");
            rotulo = "BuscarAjudante Romaneio:" + numero;
            chave = Texto(Q_BuscaAjudanteRomaneio, "ID_ENTIDADE_ENTREGADOR");
            break;
        default:
            sufixo = Texto(Q_InserirViagemTrafegus, "DOCUMENTO_TRANSPORTADOR");
            rotulo = "BuscarTransportador Romaneio: " + numero;
            chave = sufixo;
    }
    const std::string url = Q_ParametrosIntegracao->FieldByName("RECURSO")->AsString() + sufixo;
    TRespostaRest r;
    try {
        r = ExecutaRest("GET", url, "{}", true);
        // Runs after r has been filled, so if the status check throws, the handler below can still
        // show the server's own reply text.
        VerificaStatusHttp(r.status);
        const std::string codigo = getCamposJsonString(r.texto, "codigo");
        if (codigo.empty()) {
            exibirLog(op.naoAchou, op.corNaoAchou);
            // Translates the look-up's numbering into the registration's: vehicle 0 becomes 3,
            // driver and assistant keep 1 and 2, carrier 3 becomes 0. Both tables are indexed by
            // qual and must change together.
            static const int registro[] = {3, 1, 2, 0};
            static const char* const recursos[] = {"EnviarVeiculo", "EnviarMotorista", "EnviarAjudante", "EnviarTransportador"};
            const bool ok = RegistraTrafegus(registro[qual], AIdAPI, recursos[qual]);
            return qual == 0 ? ok : true;
        }
        exibirLog(op.achou, op.corAchou);
        if (qual != 2) vMsgRetorno = "Sucesso";
        // The address is logged as the data sent, because the key being searched for is in the
        // address and the GET body is just "{}".
        RegistraLogIntegracao(ARecurso, 2, AIdAPI, r.status, chave, url, r.texto, rotulo);
        if (qual == 0)
            Executa("UPDATE KODRU_FRO.EQUIPAMENTO SET ID_INTEGRACAO_TRAFEGUS = :C WHERE CODIGO_EQUIPAMENTO = :E",
                    {{"C", codigo}, {"E", Texto(Q_Romaneio, "CODIGO_VEICULO")}});
        if (qual == 1)
            Executa("UPDATE KODRU_RH.FUNCIONARIO SET ID_MOTORISTA_TRAFEGUS = :C WHERE ID_ENTIDADE = :E",
                    {{"C", codigo}, {"E", Texto(Q_Romaneio, "ID_ENTIDADE_MOTORISTA")}});
        if (qual == 2)
            Executa("UPDATE KODRU_RH.FUNCIONARIO SET ID_MOTORISTA_TRAFEGUS = :C WHERE ID_ENTIDADE = :E",
                    {{"C", codigo}, {"E", Texto(Q_BuscaAjudanteRomaneio, "ID_ENTIDADE_ENTREGADOR")}});
        return true;
    } catch (const EAbort&) {
        // An Abort from RegistraTrafegus passes through untouched. Without this handler ahead of
        // the general one, a failed registration could be reported a second time as a failed
        // look-up.
        throw;
    } catch (const std::exception& e) {
        Falha(UltimoStatusRest(), op.tag, qual == 3 ? "{}" : vJsonEnvio, rotulo);
        if (qual != 2) vMsgRetorno = "Falha";
        // The reply text is preferred when there is one. If ExecutaRest itself threw, r was never
        // filled and the exception's message is used.
        exibirLog(op.falha + (r.texto.empty() ? std::string(e.what()) : r.texto), kVermelho);
        throw;
    }
}

namespace {

// A stop; the delivery stops with the 50-character address, the last delivery without it.
json Parada(TQuery* q, bool ibge) {
    // With ibge set, the city goes out as its IBGE code and the number is joined to the street;
    // without it, the city name and the bare street are sent. Names are folded before being cut to
    // 30. Coordinates are cut, not rounded, to 10 characters: "-12.3456789" becomes "-12.345678".
    // A query without rows still gives a complete object with empty texts.
    return {{"vloc_descricao", Copy(Dobra(Texto(q, "NOME_FANTAZIA")), 1, 30)},
            {"logradouro", Dobra(ibge ? EnderecoTrafegus(Texto(q, "ENDERECO"), Texto(q, "NUMERO")) : Trim(Texto(q, "ENDERECO")))},
            {"complemento", ""},
            {"cep", Digitos(Texto(q, "CEP"))},
            {"numero", Texto(q, "NUMERO")},
            {"bairro", Copy(Dobra(Texto(q, "BAIRRO")), 1, 30)},
            {"cida_descricao_ibge", ibge ? Texto(q, "CODIGO_MUNICIPIO_IBGE") : Copy(Dobra(Texto(q, "MUNICIPIO")), 1, 30)},
            {"sigla_estado", Texto(q, "ESTADO")},
            {"pais", ""},
            {"refe_latitude", Copy(Texto(q, "LATITUDE"), 1, 10)},
            {"refe_longitude", Copy(Texto(q, "LONGITUDE"), 1, 10)}};
}

}  // namespace

namespace {
// Builds one entry per CT-e with its notes nested inside. It rewinds ctes and leaves it at the
// end, so the caller must not expect its old position. The note query belongs to the form and is
// reopened for every CT-e, so its rows last only until the next turn. A CT-e without notes gets an
// empty list.
json ConhecimentosTrafegus(TF_IntegracaoMonitoramentoViagens& f, TQuery* ctes) {
    TQuery* Q_NFeConhecimentosTrafegus = f.Q_NFeConhecimentosTrafegus;
    const double vSequencialRomaneio = f.vSequencialRomaneio;
    const int vCodigoEmpresa = f.vCodigoEmpresa;
    json lista = json::array();
    for (ctes->First(); !ctes->Eof(); ctes->Next()) {
        Reabre(Q_NFeConhecimentosTrafegus, {{"ID_CTE", ctes->FieldByName("ID_CTE")->AsFloat()},
                                            {"SEQUENCIAL_ROMANEIO", vSequencialRomaneio}, {"CODIGO_EMPRESA", vCodigoEmpresa}});
        json notas = json::array();
        for (; !Q_NFeConhecimentosTrafegus->Eof(); Q_NFeConhecimentosTrafegus->Next())
            notas.push_back({{"vnfi_numero", Texto(Q_NFeConhecimentosTrafegus, "VNFI_NUMERO")},
                             {"vnfi_pedido", Texto(Q_NFeConhecimentosTrafegus, "VNFI_PEDIDO")},
                             {"vnfi_valor", Texto(Q_NFeConhecimentosTrafegus, "VNFI_VALOR")}});
        lista.push_back({{"vlco_numero", Texto(ctes, "NUMERO_DOCUMENTO")},
                         {"vlco_valor", Texto(ctes, "VALOR_PRESTACAO_SERVICO_TOTAL")},
                         {"notas_fiscais", notas}});
    }
    return lista;
}
}  // namespace

// Gathers the whole trip into one JSON document, posts it and records the trip code. A refusal
// returns true with vErro set; a failed request or an unreadable reply is logged and thrown on to
// the caller.
bool TF_IntegracaoMonitoramentoViagens::InserirViagem(double AIdAPI, const std::string& ARecurso) {
    exibirLog("Enviando Viagem", kPreto);
    if (!ConfereRecurso(AIdAPI, ARecurso, "InserirViagem")) Abort();
    const std::string url = Q_ParametrosIntegracao->FieldByName("RECURSO")->AsString();
    const std::string numero = FloatToStr(vSequencialRomaneio);
    // Reopening puts every cursor back on its first row. The loops below start without calling
    // First(), so they depend on it.
    for (TQuery* q : {Q_InserirViagemTrafegus, Q_VeiculoTrafegus, Q_MotoristaTrafegus, Q_OrigemEmpresaTrafegus,
                      Q_ClienteUltimaEntregaTrafegus, Q_LocalEntregaTrafegus})
        Reabre(q, {{"SEQUENCIAL_ROMANEIO", vSequencialRomaneio}, {"CODIGO_EMPRESA", vCodigoEmpresa}});
    // One trip: the first carrier of the load list (a second one would repeat every member).
    json v;
    v["viag_codigo_externo"] = Texto(Q_InserirViagemTrafegus, "VIAG_CODIGO_EXTERNO");
    v["viag_ttra_codigo"] = Texto(Q_InserirViagemTrafegus, "VIAG_TTRA_CODIGO");
    v["viag_pgpg_codigo"] = Texto(Q_InserirViagemTrafegus, "VIAG_PGPG_CODIGO");
    v["documento_transportador"] = Texto(Q_InserirViagemTrafegus, "DOCUMENTO_TRANSPORTADOR");
    v["cnpj_emba"] = Texto(Q_InserirViagemTrafegus, "CNPJ_EMBA");
    // The SQL mask has no thousands separator, so the only comma there can be is the decimal one:
    // "1234,50" becomes "1234.50".
    v["viag_valor_carga"] = ReplaceStr(Texto(Q_InserirViagemTrafegus, "VIAG_VALOR_CARGA"), ",", ".");
    json veiculos = json::array(), motoristas = json::array();
    for (; !Q_VeiculoTrafegus->Eof(); Q_VeiculoTrafegus->Next()) veiculos.push_back({{"placa", Texto(Q_VeiculoTrafegus, "PLACA")}});
    for (; !Q_MotoristaTrafegus->Eof(); Q_MotoristaTrafegus->Next())
        motoristas.push_back({{"cpf_moto", Texto(Q_MotoristaTrafegus, "CPF_MOTO")}});
    v["veiculos"] = veiculos;
    v["motoristas"] = motoristas;
    // The clock is read once so both times share a base. TDateTime counts in days, so 600.0 /
    // 86400 is ten minutes and 1 is a full day: sent at 10:00, the trip is planned from 10:10
    // until 10:00 the next day. In the mask, "nn" is minutes, as "mm" means months.
    const TDateTime agora = Now();
    v["viag_previsao_inicio"] = FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss.zzz", agora + 600.0 / 86400);
    v["viag_previsao_fim"] = FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss.zzz", agora + 1);
    v["coordenadas"] = Texto(Q_Romaneio, "POLYLINE_ROTEIRIZADOR");
    // The origin is sent as stored, without the folding, cutting and digit filtering that Parada
    // applies to the stops, and with the city's name rather than its IBGE code.
    v["origem"] = {{"vloc_descricao", Texto(Q_OrigemEmpresaTrafegus, "NOME_FANTASIA")},
                   {"logradouro", Texto(Q_OrigemEmpresaTrafegus, "ENDERECO")},
                   {"complemento", ""},
                   {"cep", Texto(Q_OrigemEmpresaTrafegus, "CEP")},
                   {"numero", Texto(Q_OrigemEmpresaTrafegus, "NUMERO")},
                   {"bairro", Texto(Q_OrigemEmpresaTrafegus, "BAIRRO")},
                   {"cida_descricao_ibge", Texto(Q_OrigemEmpresaTrafegus, "CIDADE")},
                   {"sigla_estado", Texto(Q_OrigemEmpresaTrafegus, "UF")},
                   {"pais", ""},
                   {"refe_latitude", Texto(Q_OrigemEmpresaTrafegus, "REFE_LATITUDE")},
                   {"refe_longitude", Texto(Q_OrigemEmpresaTrafegus, "REFE_LONGITUDE")}};
    json locais = json::array();
    for (; !Q_LocalEntregaTrafegus->Eof(); Q_LocalEntregaTrafegus->Next()) {
        json local = Parada(Q_LocalEntregaTrafegus, true);
        // Ties the CT-e to the stop under the cursor by its customer code, so this query has to be
        // reopened on each turn.
        Reabre(Q_ConhecimentosTrafegus, {{"SEQUENCIAL_ROMANEIO", vSequencialRomaneio}, {"CODIGO_EMPRESA", vCodigoEmpresa},
                                         {"CODIGO_CLIENTE", Q_LocalEntregaTrafegus->FieldByName("CODIGO_CLIENTE")->AsFloat()}});
        // The member is left out altogether when the stop has no CT-e, rather than sent as an
        // empty list.
        if (!Q_ConhecimentosTrafegus->IsEmpty()) local["conhecimentos"] = ConhecimentosTrafegus(*this, Q_ConhecimentosTrafegus);
        locais.push_back(local);
    }
    v["locais"] = locais;
    // Reads the first row of a query that is never advanced. As both stop queries run the same
    // SQL, this customer also appears in "locais".
    json destino = Parada(Q_ClienteUltimaEntregaTrafegus, false);
    Reabre(Q_ConhecimentoUltimaEntregaTrafegus, {{"SEQUENCIAL_ROMANEIO", vSequencialRomaneio}, {"CODIGO_EMPRESA", vCodigoEmpresa}});
    if (!Q_ConhecimentoUltimaEntregaTrafegus->IsEmpty()) {
        // Its first CT-e in loading order.
        json lista = ConhecimentosTrafegus(*this, Q_ConhecimentoUltimaEntregaTrafegus);
        // front() must not be called on an empty array; the IsEmpty test above rules that out,
        // since each row of the query adds one entry.
        destino["conhecimentos"] = json::array({lista.front()});
    }
    v["destino"] = destino;
    const std::string corpo = json{{"viagem", v}}.dump(2);
    vMsgRetorno.clear();
    TRespostaRest r;
    std::string mensagens;
    try {
        r = ExecutaRest("POST", url, corpo, true);
        // Parsing sits inside the try on purpose: a reply that is not JSON, or is JSON but not an
        // object, is handled like a failed request, and the raw reply becomes the message shown.
        const json j = json::parse(r.texto);
        if (!j.is_object()) throw Exception(r.texto);
        // The text to show is picked in order: the "mensagem" list, then "error", then the whole
        // reply. It is only displayed if the trip turns out to have no code.
        if (j.contains("mensagem") && j["mensagem"].is_array())
            mensagens = j["mensagem"].dump();
        else if (j.contains("error"))
            mensagens = j["error"].dump();
        else
            mensagens = r.texto;
    } catch (const std::exception& e) {
        Falha(UltimoStatusRest(), "enviarViagem", corpo, "InserirViagem Romaneio: " + numero);
        vMsgRetorno = "Falha";
        exibirLog("Atenção! Falha no Envio de Viagem - " + (mensagens.empty() ? (r.texto.empty() ? std::string(e.what()) : r.texto) : mensagens),
                  kVermelho);
        throw;
    }
    const std::string codigo = getCamposJsonString(r.texto, "cod_viagem");
    // Trafegus answered but gave no trip code, so this counts as a refusal. vErro keeps
    // EnviaTrafegus from going on to AtualizarViagem, and the load list is left unchanged.
    if (codigo.empty()) {
        exibirLog(mensagens, kVermelho);
        vErro = true;
        vMsgRetorno = "Falha";
        RegistraLogIntegracao(ARecurso, 0, AIdAPI, 999, numero, corpo, r.texto, "InserirViagem Romaneio: " + numero);
        return true;
    }
    vStatusCode = r.status;
    // The status and the trip code are written in one statement, so this step cannot store one
    // without the other.
    Executa("UPDATE KODRU_VEN.ROMANEIO SET STATUS_MONITORAMENTO = '1', ID_VIAGEM_TRAFEGUS = :C WHERE SEQUENCIAL_ROMANEIO = :R",
            {{"C", codigo}, {"R", vSequencialRomaneio}});
    exibirLog("Viagem enviado com sucesso!", kVerde);
    vMsgRetorno = "Sucesso";
    vViagemFaturada = true;
    RegistraLogIntegracao(ARecurso, 0, AIdAPI, r.status, numero, corpo, r.texto, "InserirViagem Romaneio: " + numero);
    return true;
}

// Runs the steps in the order the trip needs them, since its JSON refers to the vehicle, driver
// and carrier by plate, CPF and document. vErro is not reset here: if it is already true on entry,
// nothing runs. Exceptions and Aborts from a step are not caught and end the run at once.
void TF_IntegracaoMonitoramentoViagens::EnviaTrafegus(double AIdAPI) {
    // Each step skipped once one has reported a failure; the first false stops the run.
    if (!vErro && !BuscaTrafegus(0, AIdAPI, "BuscarVeiculo")) return;
    if (!vErro && !BuscaTrafegus(1, AIdAPI, "BuscarMotorista")) return;
    // The assistant is optional, so the step runs only when the load list names one, and a refusal
    // there does not stop the carrier and trip steps.
    if (!vErro && Texto(Q_BuscaAjudanteRomaneio, "POSSUI_ENTREGADOR") == "1" && !BuscaTrafegus(2, AIdAPI, "BuscarAjudante")) return;
    if (!vErro && !BuscaTrafegus(3, AIdAPI, "BuscarTransportador")) return;
    if (!vErro && !InserirViagem(AIdAPI, "InserirViagem")) return;
    // Reached with vErro still false only after InserirViagem has stored a trip code.
    if (!vErro) AtualizarViagem(AIdAPI, "AtualizarViagem");
}
