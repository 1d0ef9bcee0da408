// The trip-monitoring form: state, components, the three runs and what they share (validation,
// authentication, the REST exchange, the JSON field search and the integration log row).

#include "src/integrations/U_IntegracaoMonitoramentoViagens.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/os/IniFiles.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/C_Global_Form.h"
#include "src/core/U_DataModule_Library.h"
#include "src/integrations/IntegracaoRest.h"

TF_IntegracaoMonitoramentoViagens* F_IntegracaoMonitoramentoViagens = nullptr;

namespace {

using json = nlohmann::ordered_json;
using QueryPtr = std::unique_ptr<TQuery, TComponentFree>;

// The static lives inside the function so that it is constructed on first use. A registration made
// during another unit's static initialisation therefore finds it ready, and until one is made
// exibirLog sees an empty handler and writes to the memo.
TLogGerenciadorMonitoramento& LogGerenciador() {
    static TLogGerenciadorMonitoramento log;
    return log;
}

// TColor keeps red in the low byte, then green, then blue: 255 is full red and 32768 (0x8000) is
// half-intensity green. Zero has a second role, because exibirLog shows colour 0 in plain type and
// any other colour in bold.
constexpr TColor kPreto = 0;
constexpr TColor kVermelho = 255;
constexpr TColor kVerde = 32768;

const char* const kMensagemApi =
    "Atenção, API para comunicação com sistema de monitoramento não parametrizada. Verifique nos Parâmetros "
    "Comerciais, aba Sistema Monitoramento";

// Only prepares the query. Nothing reaches the database until Reabre sets the parameters and opens
// it, so a mistake in the SQL text shows up at the first use and not when the form is built.
TQuery* NovaQuery(TComponent* owner, const std::string& nome, const std::string& sql) {
    auto* q = NovoComponente<TQuery>(owner, nullptr, nome);
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(sql);
    return q;
}

// The close comes first because a dataset that is already open would go on showing the rows of the
// previous parameters. A name used several times in the SQL, such as :CODIGO_EMPRESA, is passed
// once; a parameter left out of the list keeps its earlier value.
void Reabre(TQuery* q, std::initializer_list<std::pair<const char*, Variant>> params) {
    q->Close();
    for (const auto& [nome, valor] : params) q->ParamByName(nome)->SetValue(valor);
    q->Open();
}

std::string Maiusculas(const std::string& s) { return AnsiUpperCase(s); }

}  // namespace

// There is one handler for the whole process and a new registration replaces it. Registering an
// empty one brings the memo output back.
void RegistraLogGerenciadorMonitoramento(TLogGerenciadorMonitoramento log) { LogGerenciador() = std::move(log); }

// A non-empty environment variable wins over the library's ini file, and an empty one counts as
// unset. Nothing is cached: ExecutaRest asks again for every request that carries the header, so a
// changed ini value applies from the next call.
std::string CodigoAplicacaoTrafegus() {
    if (const char* v = std::getenv("VS_TRAFEGUS_APP"); v && *v) return v;
    return TMemIniFile(ArquivoConfiguracaoBiblioteca()).ReadString("trafegus", "aplicacao", "");
}

// Creation order matters here: Q_Romaneio must exist before DS_Romaneio is tied to it, the panels
// before the controls placed on them, and the buttons before their OnClick handlers are set. The
// load is read later, in FormShow.
TF_IntegracaoMonitoramentoViagens::TF_IntegracaoMonitoramentoViagens(TComponent* AOwner) : TForm(AOwner) {
    SetName("F_IntegracaoMonitoramentoViagens");
    SetCaption("Integração Monioramento de Viagem");
    Q_Parametros = NovaQuery(this, "Q_Parametros",
        "SELECT LAYOUT_INTEGRACAO, ID_API_CARGA_PATHFIND, ID_API_CARGA_TRAFEGUS, CODIGO_PGR_PADRAO, ID_API_RAVEX,\r\n"
        "       ID_EMPRESA_RAVEX, ID_EMBARCADOR_RAVEX, ID_API_APISUL, CNPJ_EMBARCADOR_APISULLOG\r\n"
        "  FROM KODRU_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
    // Shared tail of the two queries below. The inner join yields no row when the resource is not
    // registered for the API, which is what the callers test with IsEmpty. Names match in any
    // letter case, and with duplicates the lowest ID_INTEGRACAO_RECURSO comes first and is the one
    // read.
    const std::string integracao =
        "  FROM KODRU_MAT.INTEGRACAO_RECURSO R\r\n"
        "  JOIN KODRU_MAT.INTEGRACAO_API A ON A.ID_INTEGRACAO_API = R.ID_INTEGRACAO_API\r\n"
        " WHERE R.ID_INTEGRACAO_API = :ID_INTEGRACAO_API AND UPPER(R.NOME_RECURSO) = UPPER(:NOME_RECURSO)\r\n"
        " ORDER BY R.ID_INTEGRACAO_RECURSO";
    // RECURSO is the full request address, the API's URL joined to the resource's path with
    // nothing put between them. NOME_RECURSO comes back in upper case, so code comparing it must
    // upper-case its own side. The pointer is stored as text and has to follow the mask given
    // here, or TO_DATE fails.
    Q_ParametrosIntegracao = NovaQuery(this, "Q_ParametrosIntegracao",
        "SELECT A.ID_INTEGRACAO_API, A.NOME INTEGRACAO, TRIM(A.DOMINIO) OPERADOR, TRIM(A.USUARIO) USUARIO,\r\n"
        "       TRIM(A.SENHA) SENHA, TRIM(A.TOKEN) TOKEN, UPPER(R.NOME_RECURSO) NOME_RECURSO,\r\n"
        "       A.URL || R.STORED_PROCEDURE RECURSO, R.ID_INTEGRACAO_RECURSO,\r\n"
        "       TO_CHAR(TO_DATE(R.PONTEIRO_INTEGRACAO, 'dd/mm/yyyy hh24:mi:ss'), 'dd/mm/yyyy hh24:mi:ss') DATAINICIAL,\r\n"
        "       TO_CHAR(SYSDATE + 1, 'dd/mm/yyyy hh24:mi:ss') DATAFINAL\r\n" + integracao);
    // A token is valid for 120 of the 1440 minutes in a day after the resource's pointer: a
    // pointer of 10:00:00 gives a VALIDADE_TOKEN of 12:00:00. The pointer is the one
    // RegistraLogIntegracao writes.
    Q_ValidaToken = NovaQuery(this, "Q_ValidaToken",
        "SELECT A.NOME INTEGRACAO, UPPER(R.NOME_RECURSO) NOME_RECURSO, TRIM(A.TOKEN) TOKEN,\r\n"
        "       R.PONTEIRO_INTEGRACAO PONTEIRO,\r\n"
        "       TO_CHAR(TO_DATE(R.PONTEIRO_INTEGRACAO, 'dd/mm/yyyy hh24:mi:ss') + 120 / 1440, 'dd/mm/yyyy hh24:mi:ss')\r\n"
        "         VALIDADE_TOKEN, R.FREQUENCIA\r\n" + integracao);
    // Returns one row per order of the load, so the load, vehicle and driver columns repeat on
    // each row. A load without a driver still appears through the left joins, but one whose
    // vehicle is not in EQUIPAMENTO gives no rows. Passing 0 as CODIGO_EMPRESA makes the DECODE
    // compare the column with itself, which lifts the company filter.
    Q_Romaneio = NovaQuery(this, "Q_Romaneio",
        "SELECT NVL(R.ID_VIAGEM_TRAFEGUS, 0) ID_VIAGEM_TRAFEGUS, NVL(P.ROTA_MONITORAMENTO_ID, 0) ROTA_MONITORAMENTO_ID,\r\n"
        "       LPAD(P.SEQUENCIAL_PEDIDO, 15, '0') SEQUENCIAL_PEDIDO, NVL(R.STATUS_MONITORAMENTO, 0) STATUS_MONITORAMENTO,\r\n"
        "       R.SEQUENCIAL_ROMANEIO,\r\n"
        "       CASE WHEN P.ROTA_MONITORAMENTO_ID IS NULL THEN 1 ELSE 0 END ROTA_MONITORAMENTO_PENDENTE,\r\n"
        "       R.CODIGO_VEICULO, R.CODIGO_MOTORISTA, REPLACE(R.PLACA_VEICULO, ' ', '') PLACA_VEICULO,\r\n"
        "       DECODE(EQ.TIPO_RODADO, '00', 1, '03', 2, '01', 3, '04', 5, '05', 6, '02', 7, NULL) TIPO_RODADO,\r\n"
        "       EN.CPF_CNPJ CPF_CNPJ_MOTORISTA, F.NOME, F.ID_ENTIDADE ID_ENTIDADE_MOTORISTA, F.ID_MOTORISTA_TRAFEGUS,\r\n"
        "       R.POLYLINE_ROTEIRIZADOR\r\n"
        "  FROM KODRU_VEN.ROMANEIO R\r\n"
        "  JOIN KODRU_VEN.PEDIDO P ON P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO\r\n"
        "  JOIN KODRU_FRO.EQUIPAMENTO EQ ON EQ.CODIGO_EQUIPAMENTO = R.CODIGO_VEICULO\r\n"
        "  LEFT JOIN KODRU_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA\r\n"
        "  LEFT JOIN KODRU_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = F.ID_ENTIDADE\r\n"
        " WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO\r\n"
        "   AND R.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA, 0, R.CODIGO_EMPRESA, :CODIGO_EMPRESA)\r\n"
        " ORDER BY P.SEQUENCIAL_PEDIDO");
    CriaQuerysRavex();
    CriaQuerysTrafegus();
    CriaQuerysCadastroRavex();
    CriaQuerysApisul();
    DS_Romaneio = NovoComponente<TDataSource>(this, nullptr, "DS_Romaneio");
    DS_Romaneio->SetDataSet(Q_Romaneio);
    // ID_INTEGRACAO_APISUL holds a number and a year in one text, split here at the first slash:
    // '123/2024' gives NUMEROSMP 123 and ANOSMP 2024, while '123' alone gives NUMEROSMP 123 and a
    // null ANOSMP.
    Q_ValidaStatusRomaneio = NovaQuery(this, "Q_ValidaStatusRomaneio",
        "SELECT NVL(R.STATUS_MONITORAMENTO, 0) STATUS_MONITORAMENTO,\r\n"
        "       CASE WHEN INSTR(R.ID_INTEGRACAO_APISUL, '/') > 0\r\n"
        "            THEN SUBSTR(R.ID_INTEGRACAO_APISUL, 1, INSTR(R.ID_INTEGRACAO_APISUL, '/') - 1)\r\n"
        "            ELSE R.ID_INTEGRACAO_APISUL END NUMEROSMP,\r\n"
        "       CASE WHEN INSTR(R.ID_INTEGRACAO_APISUL, '/') > 0\r\n"
        "            THEN SUBSTR(R.ID_INTEGRACAO_APISUL, INSTR(R.ID_INTEGRACAO_APISUL, '/') + 1) END ANOSMP\r\n"
        "  FROM KODRU_VEN.ROMANEIO R\r\n"
        " WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO\r\n"
        "   AND R.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA, 0, R.CODIGO_EMPRESA, :CODIGO_EMPRESA)");
    // Ends before any ORDER BY so that both queries below can append their own AND condition.
    const std::string pedidos =
        "  FROM KODRU_VEN.ROMANEIO R\r\n"
        "  JOIN KODRU_VEN.PEDIDO P ON P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO\r\n"
        " WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO\r\n"
        "   AND R.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA, 0, R.CODIGO_EMPRESA, :CODIGO_EMPRESA)\r\n";
    // The two checks read in opposite ways. This query lists the orders that lack a route, so an
    // empty result is the good case; the next one lists the points of interest found, so an empty
    // result is the failure.
    Q_ValidaRotaIdRomaneio = NovaQuery(this, "Q_ValidaRotaIdRomaneio",
        "SELECT P.ROTA_MONITORAMENTO_ID, P.SEQUENCIAL_PEDIDO\r\n" + pedidos +
        "   AND P.ROTA_MONITORAMENTO_ID IS NULL\r\n ORDER BY P.SEQUENCIAL_PEDIDO");
    Q_ValidaRotaMonitoramentoPOI = NovaQuery(this, "Q_ValidaRotaMonitoramentoPOI",
        "SELECT DISTINCT P.ROTA_MONITORAMENTO_POI, P.ROTA_MONITORAMENTO_ID\r\n" + pedidos +
        "   AND P.ROTA_MONITORAMENTO_POI IS NOT NULL\r\n ORDER BY 2, 1");

    pnlRomaneio = NovoComponente<TPanel>(this, this, "pnlRomaneio");
    lblRomaneio = NovoComponente<TLabel>(this, pnlRomaneio, "lblRomaneio");
    lblRomaneio->SetCaption("Romaneio:");
    lblTransportador = NovoComponente<TLabel>(this, pnlRomaneio, "lblTransportador");
    lblTransportador->SetCaption("Transportador:");
    lblPlaca = NovoComponente<TLabel>(this, pnlRomaneio, "lblPlaca");
    lblPlaca->SetCaption("Placa:");
    // These texts follow the current row of Q_Romaneio through DS_Romaneio. CarregaDadosRomaneio
    // later points the carrier code at another column for layout P.
    auto texto = [&](const char* nome, const char* campo) {
        auto* t = NovoComponente<TDBText>(this, pnlRomaneio, nome);
        t->SetDataSource(DS_Romaneio);
        t->SetDataField(campo);
        t->Font()->SetColor(clNavy);
        t->Font()->SetStyle(TFontStyles{fsBold});
        return t;
    };
    dbRomaneio = texto("dbRomaneio", "sequencial_romaneio");
    dbCodTransportador = texto("dbCodTransportador", "id_entidade_motorista");
    dbTransportador = texto("dbTransportador", "nome");
    dbPlaca = texto("dbPlaca", "placa_veiculo");
    gbProgresso = NovoComponente<TGroupBox>(this, this, "gbProgresso");
    gbProgresso->SetCaption(" Progresso ");
    memoRetorno = NovoComponente<TRichEdit>(this, gbProgresso, "memoRetorno");
    mmRequest = NovoComponente<TMemo>(this, gbProgresso, "mmRequest");
    mmRequest->SetVisible(false);
    pnlOperacoes = NovoComponente<TPanel>(this, this, "pnlOperacoes");
    pnlOperacoes->SetCaption("Operações");
    // Hidden buttons are still wired because code presses them too: the three runs call Click() on
    // the Apisul buttons for layout A, so removing one of those or its handler would break that
    // layout.
    auto botao = [&](const char* nome, const char* titulo, bool visivel) {
        auto* b = NovoComponente<TButton>(this, pnlOperacoes, nome);
        b->SetCaption(titulo);
        b->SetVisible(visivel);
        return b;
    };
    btn_Envia = botao("btn_Envia", "Envia", true);
    btnCorrige = botao("btnCorrige", "Resolve", true);
    btnCancela = botao("btnCancela", "Cancela", true);
    btnEnviaCarga = botao("btnEnviaCarga", "Envia Carga", false);
    btnEnviaPedidos = botao("btnEnviaPedidos", "Envia Pedidos", false);
    btnProcessaRetorno = botao("btnProcessaRetorno", "Processa Retorno", false);
    btnCancelaRota = botao("btnCancelaRota", "Cancelar Rotas", false);
    btnApisulEnvia = botao("btnApisulEnvia", "Envia Apisul", false);
    btnApisulCancela = botao("btnApisulCancela", "Cancela Apisul", false);
    btnApisulBusca = botao("btnApisulBusca", "Busca Apisul", false);
    btn_Envia->OnClick = [this](TObject* s) { btn_EnviaClick(s); };
    btnCorrige->OnClick = [this](TObject* s) { btnCorrigeClick(s); };
    btnCancela->OnClick = [this](TObject* s) { btnCancelaClick(s); };
    btnProcessaRetorno->OnClick = [this](TObject* s) { btnProcessaRetornoClick(s); };
    btnCancelaRota->OnClick = [this](TObject* s) { btnCancelaRotaClick(s); };
    btnEnviaPedidos->OnClick = [this](TObject* s) { btnEnviaPedidosClick(s); };
    btnEnviaCarga->OnClick = [this](TObject* s) { btnEnviaCargaClick(s); };
    btnApisulEnvia->OnClick = [this](TObject* s) { btnApisulEnviaClick(s); };
    btnApisulBusca->OnClick = [this](TObject* s) { btnApisulBuscaClick(s); };
    btnApisulCancela->OnClick = [this](TObject* s) { btnApisulCancelaClick(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
}

// Gives an empty text while the parameters are closed or the company has no row. That matches none
// of the layout letters, so the partner-specific branches are all passed over.
std::string TF_IntegracaoMonitoramentoViagens::Layout() const {
    return Q_Parametros->Active() && !Q_Parametros->IsEmpty() ? Q_Parametros->FieldByName("LAYOUT_INTEGRACAO")->AsString()
                                                              : std::string();
}

// The load number is held as a double; a whole value such as 1234.0 comes out as "1234", the form
// used as the key of the log rows.
std::string TF_IntegracaoMonitoramentoViagens::NumeroRomaneio() const { return FloatToStr(vSequencialRomaneio); }

void TF_IntegracaoMonitoramentoViagens::FormShow(TObject*) {
    // vCodigoEmpresa and vSequencialRomaneio must be set before the form is shown. The parameters
    // are opened first because Layout() reads them, both here and in CarregaDadosRomaneio.
    Reabre(Q_Parametros, {{"CODIGO_EMPRESA", vCodigoEmpresa}});
    // Reset because the same form may be shown again for another company. A layout outside the
    // table leaves it at 0, and so does an empty id column, which ValidaParametrizacao reports
    // later.
    vIdApi = 0;
    struct TServico {
        const char* letra;
        const char* coluna;
        const char* nome;
    };
    static const TServico servicos[] = {{"P", "ID_API_CARGA_PATHFIND", "PathFind"},
                                        {"T", "ID_API_CARGA_TRAFEGUS", "Trafegus"},
                                        {"X", "ID_API_RAVEX", "Ravex"},
                                        {"A", "ID_API_APISUL", "ApisulLog"}};
    const std::string layout = Layout();
    for (const auto& s : servicos) {
        if (layout != s.letra) continue;
        vIdApi = static_cast<int>(Q_Parametros->FieldByName(s.coluna)->AsInteger());
        SetCaption(std::string("Integração Monioramento de Viagem - ") + s.nome);
    }
    CarregaDadosRomaneio(vCodigoEmpresa, vSequencialRomaneio);
}

void TF_IntegracaoMonitoramentoViagens::CarregaDadosRomaneio(double CodigoEmpresa, double SequencialRomaneio) {
    // Needs Q_Parametros open beforehand. Without it Layout() is empty, so the load itself is
    // still read but the labels are not switched and the two extra queries of layout T are not
    // opened.
    Reabre(Q_Romaneio, {{"CODIGO_EMPRESA", CodigoEmpresa}, {"SEQUENCIAL_ROMANEIO", SequencialRomaneio}});
    if (Layout() == "P") {
        dbCodTransportador->SetDataField("codigo_motorista");
        dbTransportador->SetDataField("nome");
    } else if (Layout() == "T") {
        Reabre(Q_BuscaAjudanteRomaneio, {{"CODIGO_EMPRESA", CodigoEmpresa}, {"SEQUENCIAL_ROMANEIO", SequencialRomaneio}});
        Reabre(Q_InserirViagemTrafegus, {{"CODIGO_EMPRESA", CodigoEmpresa}, {"SEQUENCIAL_ROMANEIO", SequencialRomaneio}});
    }
}

// ---------------------------------------------------------------- progress, helpers

void TF_IntegracaoMonitoramentoViagens::exibirLog(const std::string& texto, TColor cor) {
    // A handler that returns true has taken the message, and the memo stays untouched. One that
    // returns false lets it through, so it can observe messages without hiding them.
    if (LogGerenciador() && LogGerenciador()(texto, cor)) return;
    // Colour and style have to be set before the line is added, since a rich edit applies them to
    // the text inserted next.
    memoRetorno->SelAttributes()->SetColor(cor);
    memoRetorno->SelAttributes()->SetStyle(cor == 0 ? TFontStyles{} : TFontStyles{fsBold});
    // Every message is followed by an empty line.
    memoRetorno->Lines()->Add(texto);
    memoRetorno->Lines()->Add("");
    // A run holds the interface thread until it ends; pumping messages here lets the memo repaint,
    // so the user sees progress between the steps.
    if (Application) Application->ProcessMessages();
}

double TF_IntegracaoMonitoramentoViagens::Sequence(const std::string& ANome_Sequence) {
    const std::string nome = Trim(ANome_Sequence);
    // The name is joined into the SQL because a sequence is an identifier and cannot be a bound
    // parameter. Whatever goes wrong, a lost connection included, is reported as a missing
    // sequence. Each successful call uses up a number, even if the insert that wanted it fails
    // afterwards.
    try {
        QueryPtr q(new TQuery(nullptr));
        q->DatabaseName = "Data_Base";
        q->SQL.SetText("SELECT " + nome + ".NEXTVAL SEQUENCIAL FROM DUAL");
        q->Open();
        return q->FieldByName("SEQUENCIAL")->AsFloat();
    } catch (const std::exception&) {
        throw Exception("Sequence " + nome + " não existe!");
    }
}

void TF_IntegracaoMonitoramentoViagens::VerificaStatusHttp(int status) {
    // Specific codes are tested before the general 4xx range, so 422 gets the plain message and
    // 401 its own. Statuses below 400 pass, and so do those from 500 up, which ExecutaRest has
    // already raised as exceptions.
    if (status == 400 || status == 404) throw Exception("Falha de Comunicação, verifique a URL no Cadastro de API");
    if (status == 401) throw Exception("Acesso não Autorizado, verifique as Credenciais no Cadastro de API");
    if (status == 403) throw Exception("Falha de Comunicação, verifique as regras de Acesso a Internet");
    if (status >= 400 && status <= 499) throw Exception("Falha de Comunicação");
}

namespace {

// Characters outside ASCII become "?", as the search reads 7-bit bytes.
std::string Ascii(const std::string& s) {
    std::string r;
    r.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            r += static_cast<char>(c);
        } else if ((c & 0xC0) != 0x80) {
            r += '?';
        }
    }
    return r;
}

// Walks depth first in document order, which ordered_json preserves, so a nested match beats a
// later one at the outer level: searching "id" in {"a":{"id":1},"id":2} gives 1. Arrays are
// searched through their first element alone. A key whose value is an object or array is not
// itself a match.
bool Procura(const json& obj, const std::string& nome, std::string& achado) {
    if (!obj.is_object()) return false;
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        const json& v = it.value();
        if (v.is_object()) {
            if (Procura(v, nome, achado)) return true;
        } else if (v.is_array()) {
            if (!v.empty() && Procura(v.front(), nome, achado)) return true;
        } else if (SameText(Trim(it.key()), nome)) {
            // Strings lose their quotes; other values are given as JSON text, so 12 becomes "12"
            // and a null becomes the four letters "null", not an empty text.
            achado = v.is_string() ? v.get<std::string>() : v.dump();
            return true;
        }
    }
    return false;
}

}  // namespace

std::string TF_IntegracaoMonitoramentoViagens::getCamposJsonString(const std::string& texto, const std::string& value) {
    // An empty result has several causes a caller cannot tell apart: the field is absent, its
    // value is empty, the text is not valid JSON, or the top level is an array, which Procura does
    // not enter.
    try {
        const json j = json::parse(Ascii(texto));
        std::string achado;
        return Procura(j, value, achado) ? achado : std::string();
    } catch (const std::exception&) {
        return "";
    }
}

void TF_IntegracaoMonitoramentoViagens::AbreParametrosIntegracao(double AIdAPI, const std::string& ARecurso) {
    // Every caller shares this one dataset, and RegistraLogIntegracao reopens it as well. Copy the
    // fields you need before anything that may write a log row, or they may belong to another
    // resource.
    Reabre(Q_ParametrosIntegracao, {{"ID_INTEGRACAO_API", AIdAPI}, {"NOME_RECURSO", ARecurso}});
}

void TF_IntegracaoMonitoramentoViagens::RegistraLogIntegracao(const std::string& recurso, int tipo, double AIdAPI,
                                                             int status, const std::string& chave,
                                                             const std::string& jsonEnvio, const std::string& jsonRetorno,
                                                             const std::string& identificador) {
    static const char* const operacoes[] = {"INCLUSÃO", "ALTERAÇÃO", "CONSULTA", "EXCLUSÃO", "PATCH"};
    std::string rotulo = identificador;
    // The operation name is appended to the identifier: type 0 with "Atualização Token" becomes
    // "Atualização Token INCLUSÃO". A type outside 0 to 4 leaves the identifier as it came, which
    // also keeps the array index in range.
    if (tipo >= 0 && tipo <= 4) rotulo = rotulo.empty() ? operacoes[tipo] : rotulo + " " + operacoes[tipo];
    std::string situacao = "ERRO DESCONHECIDO";
    int resolve = 1;
    // Only a 2xx status stores RESOLVE_INTEGRACAO as 0; all others keep 1. The value 999 is not an
    // HTTP status but the one this class uses for failures found before or around a request. A
    // status outside the bands, such as 0 when no reply came, stays "ERRO DESCONHECIDO".
    if (status >= 200 && status <= 299) {
        situacao = "Integração Concluida";
        resolve = 0;
    } else if (status >= 300 && status <= 414) {
        situacao = "Integração Pendente (Cliente)";
    } else if (status >= 500 && status <= 511) {
        situacao = "Integração Pendente (Servidor)";
    } else if (status == 999) {
        situacao = "Integração Pendente (Falha)";
    }
    AbreParametrosIntegracao(AIdAPI, recurso);
    // A log row needs the resource's id, so a failure caused by an unregistered resource leaves no
    // row in the table and is seen only in the progress messages.
    if (Q_ParametrosIntegracao->IsEmpty()) return;
    const double idRecurso = Q_ParametrosIntegracao->FieldByName("ID_INTEGRACAO_RECURSO")->AsFloat();
    // Copy counts from 1, so this keeps the first 2000 characters of the reply. The request is
    // stored whole.
    const std::string retorno = Copy(jsonRetorno, 1, 2000);
    QueryPtr q(new TQuery(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(
        "INSERT INTO KODRU_MAT.INTEGRACAO_LOG (ID_INTEGRACAO_LOG, ID_INTEGRACAO_RECURSO, TIMESTAMP_LOG, IDENTIFICADOR,\r\n"
        "       CHAVE, SITUACAO, JSON_ENVIO, JSON_RETORNO, MENSAGEM_RETORNO, RESOLVE_INTEGRACAO)\r\n"
        "VALUES (:ID_INTEGRACAO_LOG, :ID_INTEGRACAO_RECURSO, :TIMESTAMP_LOG, :IDENTIFICADOR, :CHAVE, :SITUACAO,\r\n"
        "        :JSON_ENVIO, :JSON_RETORNO, :MENSAGEM_RETORNO, :RESOLVE_INTEGRACAO)");
    q->ParamByName("ID_INTEGRACAO_LOG")->SetAsFloat(Sequence("kodru_mat.sq_integracao_log"));
    q->ParamByName("ID_INTEGRACAO_RECURSO")->SetAsFloat(idRecurso);
    q->ParamByName("TIMESTAMP_LOG")->SetAsDateTime(Now());
    q->ParamByName("IDENTIFICADOR")->SetAsString(rotulo);
    q->ParamByName("CHAVE")->SetAsString(chave);
    q->ParamByName("SITUACAO")->SetAsString(situacao);
    q->ParamByName("JSON_ENVIO")->SetAsMemo(jsonEnvio);
    q->ParamByName("JSON_RETORNO")->SetAsMemo(retorno);
    // Layout T stores the message gathered in vMsgRetorno, while the other layouts repeat the
    // shortened reply.
    q->ParamByName("MENSAGEM_RETORNO")->SetAsMemo(Layout() == "T" ? vMsgRetorno : retorno);
    q->ParamByName("RESOLVE_INTEGRACAO")->SetAsInteger(resolve);
    q->ExecSQL();
    // the route import moves its own pointer, only after reading every route (the failure path
    // names the resource in upper case)
    if (SameText(recurso, "obterRotas")) return;
    QueryPtr u(new TQuery(nullptr));
    u->DatabaseName = "Data_Base";
    u->SQL.SetText(
        "UPDATE KODRU_MAT.INTEGRACAO_RECURSO SET PONTEIRO_INTEGRACAO = :PONTEIRO\r\n"
        " WHERE ID_INTEGRACAO_RECURSO = :ID_INTEGRACAO_RECURSO");
    // The format must stay in step with the TO_DATE masks of Q_ParametrosIntegracao and
    // Q_ValidaToken, which read this text back; "nn" stands for minutes, as "mm" is the month. The
    // time is the workstation's, the same clock Autenticacao compares the token's end with.
    u->ParamByName("PONTEIRO")->SetAsString(FormatDateTime("dd/mm/yyyy hh:nn:ss", Now()));
    u->ParamByName("ID_INTEGRACAO_RECURSO")->SetAsFloat(idRecurso);
    u->ExecSQL();
}

void TF_IntegracaoMonitoramentoViagens::Falha(int status, const std::string& recurso, const std::string& jsonEnvio,
                                              const std::string& identificador) {
    // Only remembers the context of a failure; it neither raises nor logs. The click handlers pass
    // these fields to RegistraLogIntegracao when an exception reaches them, so with several
    // failures in a run the last one recorded is the one logged.
    vStatusCode = status;
    vRecurso = recurso;
    vJsonEnvio = jsonEnvio;
    vIdentificador = identificador;
}

void TF_IntegracaoMonitoramentoViagens::GravaStatus(int status) {
    QueryPtr q(new TQuery(nullptr));
    q->DatabaseName = "Data_Base";
    // Updates the table alone. Q_ValidaStatusRomaneio keeps the status it read earlier until
    // ValidaParametrizacao opens it again.
    q->SQL.SetText(
        "UPDATE KODRU_VEN.ROMANEIO SET STATUS_MONITORAMENTO = :STATUS WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO");
    q->ParamByName("STATUS")->SetAsString(std::to_string(status));
    q->ParamByName("SEQUENCIAL_ROMANEIO")->SetAsFloat(vSequencialRomaneio);
    q->ExecSQL();
}

bool TF_IntegracaoMonitoramentoViagens::ConfereRecurso(double AIdAPI, const std::string& ARecurso,
                                                       const std::string& operacao) {
    // On success Q_ParametrosIntegracao is left open on the resource, ready for the caller to read
    // its address and dates. Unlike Autenticacao, which aborts the run on the same conditions,
    // this returns false and leaves the caller to stop.
    AbreParametrosIntegracao(AIdAPI, ARecurso);
    bool ok = true;
    const bool vazio = Q_ParametrosIntegracao->IsEmpty();
    if (vazio || Q_ParametrosIntegracao->FieldByName("USUARIO")->IsNull() ||
        Q_ParametrosIntegracao->FieldByName("SENHA")->IsNull()) {
        Falha(999, operacao, "", "Autenticação Pendente");
        exibirLog("Atenção, recurso login não parametrizado no Console de Integração", kVermelho);
        ok = false;
    }
    // With no row at all both checks fail: the user sees both messages, and "Recurso Pendente"
    // replaces "Autenticação Pendente" as the recorded failure.
    if (vazio || Q_ParametrosIntegracao->FieldByName("NOME_RECURSO")->AsString() != Maiusculas(ARecurso)) {
        Falha(999, operacao, "", "Recurso Pendente");
        exibirLog("Atenção, recurso " + ARecurso + " não parametrizado na API " + FloatToStr(AIdAPI) +
                      ", verifique no console de Integração.",
                  kVermelho);
        ok = false;
    }
    if (!ok) vErro = true;
    return ok;
}

TF_IntegracaoMonitoramentoViagens::TRespostaRest TF_IntegracaoMonitoramentoViagens::ExecutaRest(
    const std::string& metodo, const std::string& url, const std::string& corpo, bool trafegus) {
    // Autenticacao must have run first, because it chooses autenticador_ and fills the token or
    // the user and password used here.
    vs::net::THttpRequest r;
    r.Method = metodo;
    r.Url = url;
    // An empty body is sent as an empty JSON object, whatever the method, to agree with the
    // content type declared below.
    r.Body = corpo.empty() ? "{}" : corpo;
    r.TimeoutMs = vs::integrations::kRestTimeoutMs;
    r.SetHeader("Content-Type", "application/json");
    if (autenticador_ == TAutenticador::Bearer) r.SetHeader("Authorization", "Bearer " + accessToken);
    if (autenticador_ == TAutenticador::Basico) {
        r.UserName = usuarioBasico_;
        r.Password = senhaBasico_;
    }
    if (trafegus) r.SetHeader("X-App-Trafegus", CodigoAplicacaoTrafegus());
    // Cleared before sending so that, if the connection fails and an exception leaves from the
    // next line, TrataFalhaEnvia does not choose its message from the status of an earlier
    // request.
    ultimoStatus_ = 0;
    vs::net::THttpResponse resp = vs::integrations::EnviaComRedirecionamento(std::move(r));
    ultimoStatus_ = resp.StatusCode;
    // As the REST run time does, a server error is raised.
    if (resp.StatusCode >= 500) throw Exception(resp.Body.empty() ? resp.StatusText : resp.Body);
    // A 4xx reply comes back as an ordinary result, so the caller has to look at the status
    // itself, for instance with VerificaStatusHttp.
    return {resp.StatusCode, resp.Body};
}

// ---------------------------------------------------------------- validation and authentication

bool TF_IntegracaoMonitoramentoViagens::ValidaParametrizacao(double, const std::string& AIntegracao) {
    // Reads the load's status anew for this run. OperacaoResolve and OperacaoCancela take their
    // decisions from this same dataset afterwards, so it must stay open.
    Reabre(Q_ValidaStatusRomaneio, {{"CODIGO_EMPRESA", vCodigoEmpresa}, {"SEQUENCIAL_ROMANEIO", vSequencialRomaneio}});
    // The numbers depend on the layout, as the messages below show: 0 is not sent for both; for P,
    // 2 is release in progress and 3 released; for T, 1 is scheduled, 2 sent and 3 cancelled. An
    // absent row or unreadable text counts as 0.
    const int status = Q_ValidaStatusRomaneio->IsEmpty()
                           ? 0
                           : static_cast<int>(StrToFloatDef(Q_ValidaStatusRomaneio->FieldByName("STATUS_MONITORAMENTO")->AsString(), 0));
    const std::string numero = NumeroRomaneio();
    bool resultado = true;
    // Does not leave the method, so one run may show several messages; the result and vErro stay
    // marked whatever the later checks find.
    auto falha = [&](const std::string& tag, const std::string& rotulo, const std::string& mensagem) {
        Falha(999, tag, "", rotulo);
        exibirLog(mensagem, kVermelho);
        vErro = true;
        resultado = false;
    };
    auto vazio = [&](const char* coluna) {
        return Q_Parametros->IsEmpty() || Q_Parametros->FieldByName(coluna)->IsNull();
    };
    if (AIntegracao == "P") {
        if (vazio("ID_API_CARGA_PATHFIND")) falha("Parametrização", "API não encontrada", kMensagemApi);
        // Status 3 has opposite effects on a cancellation: layout P demands it, since there it
        // means released, while layout T refuses it below, since there the trip is already
        // cancelled.
        if (resultado && status != 3 && actionButton == "Cancela")
            falha("Validação Romaneio ", "Viagem não liberada", "Atenção viagem não liberada!");
    } else if (AIntegracao == "T") {
        if (vazio("ID_API_CARGA_TRAFEGUS")) falha("Parametrização", "API não encontrada", kMensagemApi);
        if (resultado && vazio("CODIGO_PGR_PADRAO"))
            falha("Parametrização", "Código PGR Padrão não encontrada",
                  "Atenção, Código PGR Padrão para comunicação com sistema de monitoramento não parametrizada. Verifique nos "
                  "Parâmetros Comerciais, aba Sistema Monitoramento");
        if (status == 1 && actionButton == "Envia")
            falha("Validação Romaneio Trafegus", numero, "Atenção Viagem Agendada, utilize a opção resolve!");
        if (status == 3 && actionButton == "Cancela")
            falha("Validação Romaneio Trafegus", numero, "Atenção, Viagem Cancelada");
    } else if (AIntegracao == "X") {
        // Layout X needs nothing more than its API id. It returns before the status rules, so
        // neither sending nor cancelling depends on STATUS_MONITORAMENTO here.
        if (vazio("ID_API_RAVEX")) falha("Parametrização", "API não encontrada", kMensagemApi);
        return resultado;
    }
    const bool p = AIntegracao == "P", t = AIntegracao == "T";
    // Other letters keep the tag of the step before.
    auto tag = [&]() { return p ? std::string("Validação Romaneio Pathfind") : t ? std::string("Validação Romaneio Trafegus") : vRecurso; };
    if (status == 0 && actionButton == "Resolve") falha(tag(), numero, "Atenção, viagem não enviada, utilize o botão Envia");
    // For example, a P load at status 2 is refused on "Envia" and told to use Resolve; with
    // "Resolve" it passes both tests, and OperacaoResolve then asks for the outcome of the
    // release.
    if (status == 3 && (actionButton == "Envia" || actionButton == "Resolve") && (p || t))
        falha(tag(), numero, p ? "Viagem Liberada" : "Atenção Viagem Cancelada");
    if (status == 2 && actionButton == "Envia" && (p || t))
        falha(tag(), numero, p ? "Viagem em Liberação, utilize a opção Resolve" : "Atenção Viagem Enviada!");
    if (!p) return resultado;

    // From here on only layout P remains, and the route and point-of-interest checks apply to its
    // three buttons alike. One missing order is enough to fail; the message names the first by
    // number.
    Reabre(Q_ValidaRotaIdRomaneio, {{"CODIGO_EMPRESA", vCodigoEmpresa}, {"SEQUENCIAL_ROMANEIO", vSequencialRomaneio}});
    if (!Q_ValidaRotaIdRomaneio->IsEmpty())
        falha("Validação Romaneio", "Pedido sem id de monitoramento",
              "Atenção, pedido " + Q_ValidaRotaIdRomaneio->FieldByName("SEQUENCIAL_PEDIDO")->AsString() +
                  " não possui id de monitoramento informado ");
    if (!resultado) return false;
    Reabre(Q_ValidaRotaMonitoramentoPOI, {{"CODIGO_EMPRESA", vCodigoEmpresa}, {"SEQUENCIAL_ROMANEIO", vSequencialRomaneio}});
    if (Q_ValidaRotaMonitoramentoPOI->IsEmpty()) {
        // Every order has its route here, so the message names the load list's first order.
        std::string pedido;
        // Going through a number removes the zeros the query pads with: '000000000012345' is shown
        // as 12345.
        if (Q_Romaneio->Active() && !Q_Romaneio->IsEmpty())
            pedido = FloatToStr(StrToFloatDef(Q_Romaneio->FieldByName("SEQUENCIAL_PEDIDO")->AsString(), 0));
        falha("Validação Romaneio", "Pedido sem poi de monitoramento",
              "Atenção, pedido " + pedido + " não possui poi de monitoramento informado ");
    }
    return resultado;
}

namespace {

// The recorded text of a token request or reply never holds the secret.
std::string SemSegredo(const std::string& texto, const char* membro) {
    try {
        json j = json::parse(texto);
        // The key stays with an empty value, so the log still shows that the member was there.
        // Testing contains() first matters because assigning through j[membro] would otherwise add
        // the member to a text that lacks it.
        if (j.is_object() && j.contains(membro)) j[membro] = "";
        return j.dump();
    } catch (const std::exception&) {
        return texto;
    }
}

std::string CampoMultipart(const std::string& fronteira, const std::string& nome, const std::string& valor) {
    // Builds one part: the boundary after two dashes, the header, an empty line, then the value.
    // The closing boundary is not added here; Autenticacao appends it once after the last part.
    return "--" + fronteira + "\r\nContent-Disposition: form-data; name=\"" + nome + "\"\r\n\r\n" + valor + "\r\n";
}

}  // namespace

bool TF_IntegracaoMonitoramentoViagens::Autenticacao(double AIdAPI, const std::string& ARecurso) {
    exibirLog("Executando Autenticação", kPreto);
    // Checks that the resource is configured, then prepares what ExecutaRest attaches to later
    // requests. Layout T keeps user and password, P and X obtain a bearer token, and the rest stop
    // after the check.
    AbreParametrosIntegracao(AIdAPI, ARecurso);
    bool resultado = true;
    const bool vazio = Q_ParametrosIntegracao->IsEmpty();
    if (vazio || Q_ParametrosIntegracao->FieldByName("USUARIO")->IsNull() ||
        Q_ParametrosIntegracao->FieldByName("SENHA")->IsNull()) {
        Falha(999, "Authenticate", "", "Autenticação Pendente");
        exibirLog("Atenção, recurso login não parametrizado no Console de Integração", kVermelho);
        resultado = false;
        vErro = true;
    }
    if (vazio || Q_ParametrosIntegracao->FieldByName("NOME_RECURSO")->AsString() != Maiusculas(ARecurso)) {
        Falha(999, "Authenticate", "", "Recurso Pendente");
        exibirLog("Atenção, recurso " + ARecurso + " não parametrizado na API " + FloatToStr(AIdAPI) +
                      ", verifique no console de Integração.",
                  kVermelho);
        resultado = false;
        vErro = true;
    }
    // Abort raises a silent exception that ends the run at the click handler, where
    // TrataFalhaEnvia gives it no text because the reason has already been shown. A false return
    // from this method therefore means one thing: the token request failed.
    if (vErro) Abort();
    const std::string layout = Layout();
    const std::string usuario = Q_ParametrosIntegracao->FieldByName("USUARIO")->AsString();
    const std::string senha = Q_ParametrosIntegracao->FieldByName("SENHA")->AsString();
    if (layout == "T") {
        // No request is made for basic authentication, so a wrong password comes to light at the
        // first real call and not here.
        autenticador_ = TAutenticador::Basico;
        usuarioBasico_ = usuario;
        senhaBasico_ = senha;
        return true;
    }
    if (layout != "P" && layout != "X") return resultado;

    Reabre(Q_ValidaToken, {{"ID_INTEGRACAO_API", AIdAPI}, {"NOME_RECURSO", ARecurso}});
    const std::string guardado = Q_ValidaToken->IsEmpty() ? "" : Q_ValidaToken->FieldByName("TOKEN")->AsString();
    const std::string validade = Q_ValidaToken->IsEmpty() ? "" : Q_ValidaToken->FieldByName("VALIDADE_TOKEN")->AsString();
    TDateTime ate = 0;
    const bool temValidade = !validade.empty() && TryStrToDateTime(validade, ate);
    // The stored token is reused up to and including its end time: one valid until 12:00:00 still
    // serves at that second, and at 12:00:01 a new one is requested. A missing token, or an end
    // time that is empty or unreadable, also leads to a new request.
    if (!guardado.empty() && temValidade && Now() <= ate) {
        accessToken = guardado;
    } else {
        const std::string url = Q_ParametrosIntegracao->FieldByName("RECURSO")->AsString();
        const double idApi = Q_ParametrosIntegracao->FieldByName("ID_INTEGRACAO_API")->AsFloat();
        vs::net::THttpRequest r;
        r.Method = "POST";
        r.Url = url;
        r.TimeoutMs = vs::integrations::kRestTimeoutMs;
        std::string registro;  // what the log keeps of the request
        if (layout == "X") {
            // The same text must appear in three forms: bare in the Content-Type header, after two
            // dashes before each part, and with two more dashes behind it at the end. Define it
            // once, here, as a mismatch leaves the server unable to split the body.
            const std::string fronteira = "----VelmorraFormBoundary7MA4YWxkTrZu0gW";
            r.Body = CampoMultipart(fronteira, "password", senha) + CampoMultipart(fronteira, "username", usuario) +
                     CampoMultipart(fronteira, "grant_type", "password") + "--" + fronteira + "--\r\n";
            r.SetHeader("Content-Type", "multipart/form-data; boundary=" + fronteira);
            registro = "{}";
        } else {
            json corpo = {{"operationCode", Q_ParametrosIntegracao->FieldByName("OPERADOR")->AsString()},
                          {"userCode", usuario},
                          {"uuid", senha}};
            r.Body = corpo.dump();
            r.SetHeader("Content-Type", "application/json");
            // "uuid" carries the password, so it is removed from the copy meant for the log. This
            // has to come after the dump into r.Body, or the request would go out without it.
            corpo.erase("uuid");
            registro = corpo.dump();
        }
        std::string resposta;
        int status = 0;
        try {
            ultimoStatus_ = 0;
            vs::net::THttpResponse resp = vs::integrations::EnviaComRedirecionamento(std::move(r));
            status = ultimoStatus_ = resp.StatusCode;
            resposta = resp.Body;
            if (status >= 500) throw Exception("HTTP " + std::to_string(status));
            const json j = json::parse(resposta);
            const char* membro = layout == "X" ? "access_token" : "token";
            // This also catches 4xx replies: a 401 with a JSON error body gets past the test for
            // 500 and is stopped here for having no token. A body that is not JSON fails one step
            // earlier, in the parse, and ends in the same handler.
            if (!j.is_object() || !j.contains(membro) || !j[membro].is_string()) throw Exception("token ausente");
            accessToken = j[membro].get<std::string>();
            // The token is saved before the log call below, which moves the resource's pointer.
            // That pointer is the start of the two hours in Q_ValidaToken, so the log call is part
            // of the token's life and not just a record; without it the next run would not see the
            // new validity.
            QueryPtr u(new TQuery(nullptr));
            u->DatabaseName = "Data_Base";
            u->SQL.SetText("UPDATE KODRU_MAT.INTEGRACAO_API SET TOKEN = :TOKEN WHERE ID_INTEGRACAO_API = :ID_INTEGRACAO_API");
            u->ParamByName("TOKEN")->SetAsString(accessToken);
            u->ParamByName("ID_INTEGRACAO_API")->SetAsFloat(idApi);
            u->ExecSQL();
            RegistraLogIntegracao(ARecurso, 0, AIdAPI, status, NumeroRomaneio(), registro,
                                  SemSegredo(resposta, membro), "Atualização Token");
        } catch (const std::exception&) {
            // Both member names are blanked because the one belonging to the layout is known only
            // inside the try block. Blanking an absent one changes nothing but the spacing of the
            // text.
            const std::string semToken = SemSegredo(SemSegredo(resposta, "token"), "access_token");
            Falha(status, "Authenticate", registro, "Validação Token Pendente");
            exibirLog("Erro ao executar " + semToken, kVermelho);
            resultado = false;
            vErro = true;
            // Logged as 999 so that the row is marked pending whatever the server answered, even a
            // 200 without a token. The real status, or 0 if no reply came, is kept by Falha in
            // vStatusCode.
            RegistraLogIntegracao(ARecurso, 0, AIdAPI, 999, NumeroRomaneio(), registro, semToken, "Atualização Token Falha");
        }
    }
    autenticador_ = TAutenticador::Bearer;
    return resultado;
}

// ---------------------------------------------------------------- runs

void TF_IntegracaoMonitoramentoViagens::TrataFalhaEnvia(const std::exception& e) {
    vJsonRetorno = e.what();
    std::string texto;
    // ultimoStatus_ is the HTTP status of the last request and picks the wording, while
    // vStatusCode, recorded by Falha, is what goes into the log row. The wording chosen here, not
    // the server's raw reply, is also stored as the returned text.
    switch (ultimoStatus_) {
        case 404:
        case 400: texto = "Falha de Comunicação, verifique a URL no Cadastro de API"; break;
        case 403: texto = "Falha de Comunicação, verifique as regras de Acesso a Internet"; break;
        case 401: texto = "Acesso não Autorizado, verifique as Credenciais no Cadastro de API"; break;
        default: texto = IsSilentException(e) ? "" : vJsonRetorno;
    }
    exibirLog(texto, kVermelho);
    RegistraLogIntegracao(vRecurso, 0, vIdApi, vStatusCode, NumeroRomaneio(), vJsonEnvio, texto, vIdentificador);
}

void TF_IntegracaoMonitoramentoViagens::TrataFalhaOutros(const std::exception& e) {
    vJsonRetorno = e.what();
    exibirLog(vJsonRetorno, kPreto);
    // Here the log row goes to the resource last opened in Q_ParametrosIntegracao, whose name
    // comes in upper case; sending uses vRecurso instead. The exception text is shown and stored
    // unchanged, without the wording by status.
    const std::string recurso =
        Q_ParametrosIntegracao->Active() && !Q_ParametrosIntegracao->IsEmpty()
            ? Q_ParametrosIntegracao->FieldByName("NOME_RECURSO")->AsString()
            : std::string();
    RegistraLogIntegracao(recurso, 0, vIdApi, vStatusCode, NumeroRomaneio(), vJsonEnvio, vJsonRetorno, vIdentificador);
}

namespace {
void LimpaCampos(TF_IntegracaoMonitoramentoViagens& f, const char* botao) {
    // ValidaParametrizacao compares this text exactly with "Envia", "Resolve" and "Cancela", so
    // the callers' spelling decides which status rules apply. Clearing the other fields keeps a
    // failure in this run from being logged with the request or reply of the one before.
    f.actionButton = botao;
    f.vRecurso.clear();
    f.vJsonEnvio.clear();
    f.vJsonRetorno.clear();
    f.vIdentificador.clear();
}
}  // namespace

void TF_IntegracaoMonitoramentoViagens::btn_EnviaClick(TObject*) {
    LimpaCampos(*this, "Envia");
    try {
        OperacaoEnvia(vIdApi, Layout());
    } catch (const std::exception& e) {
        TrataFalhaEnvia(e);
    }
}

void TF_IntegracaoMonitoramentoViagens::btnCorrigeClick(TObject*) {
    LimpaCampos(*this, "Resolve");
    try {
        OperacaoResolve(vIdApi, Layout());
    } catch (const std::exception& e) {
        TrataFalhaOutros(e);
    }
}

void TF_IntegracaoMonitoramentoViagens::btnCancelaClick(TObject*) {
    // Asked before anything is cleared, so answering no leaves the fields of the previous run as
    // they were.
    if (MessageDlg("Atenção! Confirma o cancelamento?!", mtConfirmation, TMsgDlgButtons{mbYes, mbNo}) != mrYes) return;
    LimpaCampos(*this, "Cancela");
    try {
        OperacaoCancela(vIdApi, Layout());
    } catch (const std::exception& e) {
        TrataFalhaOutros(e);
    }
}

std::string TF_IntegracaoMonitoramentoViagens::OperacaoEnvia(double AIdAPI, const std::string& AIntegracao) {
    vViagemFaturada = false;
    // Cleared before validation because Autenticacao aborts whenever the flag is set, and a
    // failure left from an earlier run would stop this one. The returned text is empty on every
    // path; the outcome is read from the messages, vErro and the log.
    vErro = false;
    if (AIntegracao != "A" && !ValidaParametrizacao(AIdAPI, AIntegracao)) return "";
    if (AIntegracao == "A") {
        // Layout A skips ValidaParametrizacao and relies on this check of its "SMP" resource,
        // where the others use "Authenticate".
        if (!vErro && !Autenticacao(AIdAPI, "SMP")) return "";
    } else if (!vErro && !Autenticacao(AIdAPI, "Authenticate")) {
        return "";
    }
    if (vErro) return "";
    if (AIntegracao == "P") {
        // The release is requested only after the loading is confirmed. If it fails at that point,
        // a later Resolve on a load at status 1 repeats the release alone, without confirming
        // again.
        exibirLog("Integração Monitoramento de Viagens..", kPreto);
        // The release is requested at the release resource (not at the query's address).
        if (ConfirmarCarregamento(AIdAPI, "confirmarCarregamento")) LiberarViagem(AIdAPI, "liberarViagem");
    } else if (AIntegracao == "T") {
        EnviaTrafegus(AIdAPI);
    } else if (AIntegracao == "X") {
        EnviaRavex(AIdAPI);
    } else if (AIntegracao == "A") {
        btnApisulEnvia->Click();
    }
    return "";
}

std::string TF_IntegracaoMonitoramentoViagens::OperacaoResolve(double AIdAPI, const std::string& AIntegracao) {
    if (AIntegracao != "A") {
        if (!ValidaParametrizacao(AIdAPI, AIntegracao)) return "";
        if (!Autenticacao(AIdAPI, "Authenticate")) return "";
    } else if (!Autenticacao(AIdAPI, "SMP")) {
        return "";
    }
    // Decided on the status the validation read at the start of the run.
    const int status = Q_ValidaStatusRomaneio->IsEmpty()
                           ? 0
                           : static_cast<int>(StrToFloatDef(Q_ValidaStatusRomaneio->FieldByName("STATUS_MONITORAMENTO")->AsString(), 0));
    if (AIntegracao == "P") {
        // As status is a local copy, a load that starts at 1 ends this run after the release
        // request, even if that changes the stored status; asking for the result takes another
        // Resolve. Statuses 0 and 3 do not get this far, having been refused by the validation.
        if (status == 1 && !LiberarViagem(AIdAPI, "liberarViagem")) return "";
        if (status == 2 && !ConsultarLiberacaoViagem(AIdAPI, "consultaliberacaoViagem")) return "";
    } else if (AIntegracao == "T") {
        if (status == 1 && !AtualizarViagem(AIdAPI, "AtualizarViagem")) return "";
    } else if (AIntegracao == "A") {
        btnApisulBusca->Click();
    }
    return "";
}

std::string TF_IntegracaoMonitoramentoViagens::OperacaoCancela(double AIdAPI, const std::string& AIntegracao) {
    if (AIntegracao != "A" && !ValidaParametrizacao(AIdAPI, AIntegracao)) return "";
    if (AIntegracao == "A") {
        if (!vErro && !Autenticacao(AIdAPI, "SMP")) return "";
    } else if (!vErro && !Autenticacao(AIdAPI, "Authenticate")) {
        return "";
    }
    // Active is tested because layout A skips the validation that opens this query, so it may
    // still be closed here.
    const int status = Q_ValidaStatusRomaneio->Active() && !Q_ValidaStatusRomaneio->IsEmpty()
                           ? static_cast<int>(StrToFloatDef(Q_ValidaStatusRomaneio->FieldByName("STATUS_MONITORAMENTO")->AsString(), 0))
                           : 0;
    if (AIntegracao == "P") {
        // The validation lets layout P through at status 3 only, so what is reverted here is a
        // trip already released.
        ReverterLiberacaoViagem(AIdAPI, "reverterliberacaoViagem");
    } else if (AIntegracao == "T") {
        // Status 3 was refused by the validation. At 0 the trip has not been sent, so no request
        // is made and the run ends without a message.
        if ((status == 1 || status == 2) && !CancelarViagem(AIdAPI, "cancelarViagem")) return "";
    } else if (AIntegracao == "X") {
        // Reached whatever the load's status, since the validation of layout X does not look at
        // it.
        if (!cancelarViagemFaturada(AIdAPI, "cancelarViagemFaturada")) return "";
    } else if (AIntegracao == "A") {
        btnApisulCancela->Click();
    }
    return "";
}
