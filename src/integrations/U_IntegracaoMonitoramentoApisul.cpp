// The trip-monitoring form's Apisul SMP runs: the load list's trip registered as an SMP (its
// vehicles with the tractor's tracker, drivers, the company and the stops with their cargo),
// its state searched (a refused or cancelled SMP frees the load list) and its cancellation.

#include <regex>

#include "platform/net/SoapTypes.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "src/core/C_Global_Form.h"
#include "src/integrations/ApisulLogProd.h"
#include "src/integrations/U_IntegracaoMonitoramentoViagens.h"

namespace {

using QueryPtr = std::unique_ptr<TQuery, TComponentFree>;
using vs::soap::TSoapValue;
using vs::integrations::ApisulLogProd;

constexpr TColor kPreto = 0;
constexpr TColor kVermelho = 255;
constexpr TColor kVerde = 32768;
constexpr TColor kAzul = 0xFF0000;

const char* const kEmpresa = "   AND R.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA, 0, R.CODIGO_EMPRESA, :CODIGO_EMPRESA)\r\n";

TQuery* NovaQuery(TComponent* owner, const std::string& nome, const std::string& sql) {
    auto* q = NovoComponente<TQuery>(owner, nullptr, nome);
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(sql);
    return q;
}

void Reabre(TQuery* q, std::initializer_list<std::pair<const char*, Variant>> params) {
    q->Close();
    for (const auto& [nome, valor] : params) q->ParamByName(nome)->SetValue(valor);
    q->Open();
}

std::string Texto(TQuery* q, const char* campo) {
    return q->Active() && !q->IsEmpty() ? q->FieldByName(campo)->AsString() : std::string();
}

bool Nulo(TQuery* q, const char* campo) { return !q->Active() || q->IsEmpty() || q->FieldByName(campo)->IsNull(); }

int Inteiro(TQuery* q, const char* campo) { return static_cast<int>(StrToFloatDef(Texto(q, campo), 0)); }

void Executa(const std::string& sql, std::initializer_list<std::pair<const char*, Variant>> params) {
    QueryPtr q(new TQuery(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(sql);
    for (const auto& [nome, valor] : params) q->ParamByName(nome)->SetValue(valor);
    q->ExecSQL();
}

// The request as kept for the log: the access token's content left empty.
std::string SemToken(const std::string& xml) {
    static const std::regex re(R"((<(?:[A-Za-z0-9_]+:)?token(?:\s[^>]*)?>)[^<]*(</))");
    return std::regex_replace(xml, re, "$1$2");
}

std::unique_ptr<vs::soap::TRemotable> Novo(const char* tipo) { return ApisulLogProd().New(tipo); }

// "hh:nn[:ss]" of a departure time; anything else reads as midnight.
double Horario(const std::string& texto) {
    int h = 0, n = 0, s = 0;
    if (std::sscanf(texto.c_str(), "%d:%d:%d", &h, &n, &s) < 2 || h < 0 || h > 23 || n < 0 || n > 59 || s < 0 || s > 59)
        return 0;
    return (h * 3600 + n * 60 + s) / 86400.0;
}

}  // namespace

void TF_IntegracaoMonitoramentoViagens::CriaQuerysApisul() {
    Q_RomaneioApisul = NovaQuery(this, "Q_RomaneioApisul", std::string(
        "SELECT R.SEQUENCIAL_ROMANEIO, R.CODIGO_VEICULO, R.CODIGO_MOTORISTA,\r\n"
        "       REPLACE(REPLACE(R.PLACA_VEICULO, ' ', ''), '-', '') PLACA_VEICULO, NVL(R.STATUS_MONITORAMENTO, 0) STATUS_MONITORAMENTO,\r\n"
        "       T.RAZAO_SOCIAL TRANSPORTADORA_NOME, T.CGC TRANSPORTADORA_CNPJ, R.DATA_SAIDA ESTIMATIVAINICIO, E.CGC CNPJ_EMPRESA,\r\n"
        "       R.DATA_SAIDA, R.HORARIO_SAIDA, R.OBSERVACOES, E.UF, R.ID_TIPO_OPERACAO_TRANSP\r\n"
        "  FROM KODRU_VEN.ROMANEIO R\r\n"
        "  JOIN KODRU_FIS.EMPRESA E ON E.CODIGO_EMPRESA = R.CODIGO_EMPRESA\r\n"
        "  JOIN KODRU_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA\r\n"
        " WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO\r\n") + kEmpresa);
    std::string placas;
    for (const char* coluna : {"PLACA_VEICULO", "PLACA_CARRETA", "PLACA_CARRETA2"}) {
        if (!placas.empty()) placas += " UNION ALL\r\n";
        placas += std::string("SELECT '") + coluna + "' TIPO, REPLACE(REPLACE(R." + coluna + ", ' ', ''), '-', '') PLACA,\r\n"
                  "       R.CODIGO_VEICULO, R.UF_PLACA, EQ.CODIGO_TIPO, TF.DESCRICAO TIPOFROTA, T.CGC TRANSPORTADORA_CNPJ,\r\n"
                  "       EQ.RASTREADOR, EQ.ID_FABRICANTE, EQ.ID_TIPO_COMUNICACAO, " + (coluna[6] == 'V' ? "1" : "2") + " ORDEM\r\n"
                  "  FROM KODRU_VEN.ROMANEIO R\r\n"
                  "  LEFT JOIN KODRU_FRO.EQUIPAMENTO EQ ON EQ.CODIGO_EQUIPAMENTO = R.CODIGO_VEICULO\r\n"
                  "  LEFT JOIN KODRU_FRO.TIPO_FROTA TF ON TF.CODIGO_TIPO = EQ.CODIGO_TIPO\r\n"
                  "  LEFT JOIN KODRU_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA\r\n"
                  " WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO AND R." + coluna + " IS NOT NULL\r\n" + kEmpresa;
    }
    Q_VeiculoApisul = NovaQuery(this, "Q_VeiculoApisul", placas + " ORDER BY 11, 1");
    Q_MotoristaApisul = NovaQuery(this, "Q_MotoristaApisul", std::string(
        "SELECT F.NOME MOTORISTA_NOME, E.CPF_CNPJ CPF_CNPJ_MOTO, CASE WHEN E.TIPO_ENTIDADE = 'J' THEN 2 ELSE 1 END TIPOMOTORISTA\r\n"
        "  FROM KODRU_VEN.ROMANEIO R\r\n"
        "  JOIN KODRU_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA\r\n"
        "  LEFT JOIN KODRU_VEN.ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE\r\n"
        " WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO\r\n") + kEmpresa);
    Q_EmpresaApisul = NovaQuery(this, "Q_EmpresaApisul",
        "SELECT E.CODIGO_EMPRESA CODIGO_CLIENTE, E.RAZAO_SOCIAL NOME_FANTASIA, E.ENDERECO, E.NUMERO, E.CIDADE MUNICIPIO,\r\n"
        "       E.UF ESTADO, E.CEP FROM KODRU_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    // The stops by the delivery-address rule, the last delivery last; the value is the sum of
    // the stop's invoices.
    Q_LocalEntregaApisul = NovaQuery(this, "Q_LocalEntregaApisul", std::string(
        "SELECT C.CODIGO_CLIENTE, MAX(P.ORDEM_CARREGAMENTO) ORDEM_CARREGAMENTO, SUBSTR(MAX(C.RAZAO_SOCIAL), 1, 60) NOME_FANTASIA,\r\n"
        "       MAX(CASE WHEN P.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.ENDERECO ELSE LE.ENDERECO END) ENDERECO,\r\n"
        "       MAX(CASE WHEN P.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.NUMERO ELSE LE.NUMERO END) NUMERO,\r\n"
        "       SUBSTR(MAX(CASE WHEN P.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.CIDADE ELSE LE.CIDADE END), 1, 30) MUNICIPIO,\r\n"
        "       MAX(UPPER(CASE WHEN P.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.UF ELSE LE.UF END)) ESTADO,\r\n"
        "       KODRU.SO_NUMERO(MAX(CASE WHEN P.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.CEP ELSE LE.CEP END)) CEP,\r\n"
        "       (SELECT SUM(NVL(NS.VALOR_TOTAL, 0)) FROM KODRU_MAT.NOTA_SAIDA NS JOIN KODRU_VEN.PEDIDO P2\r\n"
        "           ON P2.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO\r\n"
        "         WHERE P2.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO AND NVL(P2.SITUACAO, 'A') <> 'C'\r\n"
        "           AND NVL(P2.CODIGO_CLIENTE_REMESSA, P2.CODIGO_CLIENTE) = C.CODIGO_CLIENTE) VALOR,\r\n"
        "       'DEMAIS PERCURSOS' PROJETO, 'DIVERSOS' TIPO_CARGA\r\n"
        "  FROM KODRU_VEN.ROMANEIO R\r\n"
        "  JOIN KODRU_VEN.PEDIDO P ON P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO\r\n"
        "  JOIN KODRU_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NVL(P.CODIGO_CLIENTE_REMESSA, P.CODIGO_CLIENTE)\r\n"
        "  LEFT JOIN KODRU_FIN.LOCAL_ENTREGA LE ON LE.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA\r\n"
        " WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO\r\n") + kEmpresa +
        "   AND NVL(P.SITUACAO, 'A') <> 'C'\r\n"
        "   AND NVL(UPPER(CASE WHEN P.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.UF ELSE LE.UF END), ' ') <> 'EX'\r\n"
        " GROUP BY C.CODIGO_CLIENTE, R.SEQUENCIAL_ROMANEIO\r\n"
        " ORDER BY 2 DESC");
    Q_TipoOPeracaoApisul = NovaQuery(this, "Q_TipoOPeracaoApisul",
        "SELECT CODIGO_INTEGRACAO_APISULLOG FROM KODRU_VEN.TIPO_OPERACAO_TRANSP\r\n"
        " WHERE ID_TIPO_OPERACAO_TRANSP = :ID_TIPO_OPERACAO_TRANSP");
}

void TF_IntegracaoMonitoramentoViagens::HTTPRIOBeforeExecute(const std::string&, std::string& SOAPRequest) {
    mmRequest->Lines()->SetText(SemToken(SOAPRequest));
}

std::unique_ptr<vs::integrations::ISMP> TF_IntegracaoMonitoramentoViagens::ProxyApisul(bool comRequisicao) {
    // The endpoint is the SMP resource's address in the integration tables.
    const std::string endereco = Texto(Q_ParametrosIntegracao, "RECURSO");
    auto rio = std::make_unique<vs::soap::THTTPRIO>(vs::integrations::ISMPProd());
    if (comRequisicao) rio->OnBeforeExecute = [this](const std::string& m, std::string& xml) { HTTPRIOBeforeExecute(m, xml); };
    return vs::integrations::GetISMP(false, endereco, std::move(rio));
}

void TF_IntegracaoMonitoramentoViagens::LogApisul(const std::string& rotulo, int status, const std::string& retorno,
                                                   const std::string& envio) {
    const std::string recurso = Texto(Q_ParametrosIntegracao, "NOME_RECURSO");
    const double api = StrToFloatDef(Texto(Q_ParametrosIntegracao, "ID_INTEGRACAO_API"), vIdApi);
    RegistraLogIntegracao(recurso, 0, api, status, NumeroRomaneio(), envio, retorno, rotulo);
}

namespace {

// "Código: n - text" lines of a reply's message list.
template <class F>
void Mensagens(const vs::soap::TRemotable& r, const char* lista, const char* separador, F&& exibe) {
    if (!r.IsSpecified(lista)) return;
    for (const auto& m : r.GetArray(lista)) {
        const auto* msg = m.AsRecord();
        if (!msg) continue;
        exibe("Código: " + std::to_string(msg->IsSpecified("Codigo") ? msg->GetInt("Codigo") : 0) + separador +
              (msg->IsSpecified("Mensagem") ? msg->GetString("Mensagem") : std::string()));
    }
}

}  // namespace

void TF_IntegracaoMonitoramentoViagens::btnApisulEnviaClick(TObject*) {
    Reabre(Q_ValidaStatusRomaneio, {{"CODIGO_EMPRESA", vCodigoEmpresa}, {"SEQUENCIAL_ROMANEIO", vSequencialRomaneio}});
    if (!Nulo(Q_ValidaStatusRomaneio, "ANOSMP")) {
        exibirLog("Romaneio já possui SMP", kVerde);
        return;
    }
    try {
        exibirLog("Enviando Romaneio:" + NumeroRomaneio(), kPreto);
        token = Inteiro(Q_ParametrosIntegracao, "TOKEN");
        Reabre(Q_RomaneioApisul, {{"CODIGO_EMPRESA", vCodigoEmpresa}, {"SEQUENCIAL_ROMANEIO", vSequencialRomaneio}});
        auto smp = Novo("SMPModeloIntegracao2");
        if (!Nulo(Q_RomaneioApisul, "DATA_SAIDA")) {
            const double saida = static_cast<double>(static_cast<long long>(Q_RomaneioApisul->FieldByName("DATA_SAIDA")->AsFloat())) +
                                 Horario(Texto(Q_RomaneioApisul, "HORARIO_SAIDA"));
            smp->SetDateTime("DataInicioViagem", std::make_unique<vs::soap::TXSDateTime>(vs::soap::TXSDateTime::FromDateTime(saida)));
        }
        Reabre(Q_TipoOPeracaoApisul, {{"ID_TIPO_OPERACAO_TRANSP", Q_RomaneioApisul->IsEmpty() ? Variant()
                                                                   : Q_RomaneioApisul->FieldByName("ID_TIPO_OPERACAO_TRANSP")->AsVariant()}});
        smp->SetInt("IdTipoOperacao", Inteiro(Q_TipoOPeracaoApisul, "CODIGO_INTEGRACAO_APISULLOG"));
        smp->SetString("CNPJEmbarcador", Texto(Q_Parametros, "CNPJ_EMBARCADOR_APISULLOG"));
        smp->SetString("CNPJTransportadora", Texto(Q_RomaneioApisul, "TRANSPORTADORA_CNPJ"));
        smp->SetString("Observacao", Texto(Q_RomaneioApisul, "OBSERVACOES"));

        Reabre(Q_VeiculoApisul, {{"CODIGO_EMPRESA", vCodigoEmpresa}, {"SEQUENCIAL_ROMANEIO", vSequencialRomaneio}});
        if (!Q_VeiculoApisul->IsEmpty()) {
            std::vector<TSoapValue> veiculos;
            for (; !Q_VeiculoApisul->Eof(); Q_VeiculoApisul->Next()) {
                const std::string tipo = Texto(Q_VeiculoApisul, "TIPO");
                auto v = Novo("VeiculoModeloIntegracao2");
                v->SetString("EmitenteCNPJ", Texto(Q_VeiculoApisul, "TRANSPORTADORA_CNPJ"));
                v->SetInt("IdTipoClassificacao", tipo == "PLACA_VEICULO" ? 1 : 2);
                v->SetString("TipoVeiculo", Texto(Q_VeiculoApisul, "TIPOFROTA"));
                v->SetInt("IdPerfil", 1);
                v->SetInt("IdTipoFaturamento", 2);
                v->SetString("Placa", Texto(Q_VeiculoApisul, "PLACA"));
                v->SetBool("Autonomo", true);
                if (tipo == "PLACA_VEICULO") {
                    auto r = Novo("RastreadorModeloIntegracao2");
                    r->SetInt("IdFabricante", Inteiro(Q_VeiculoApisul, "ID_FABRICANTE"));
                    r->SetString("EmitenteCNPJ", Texto(Q_VeiculoApisul, "TRANSPORTADORA_CNPJ"));
                    r->SetString("Numero", Texto(Q_VeiculoApisul, "RASTREADOR"));
                    r->SetInt("IdTipoComunicacao", Inteiro(Q_VeiculoApisul, "ID_TIPO_COMUNICACAO"));
                    std::vector<TSoapValue> rastreadores;
                    rastreadores.push_back(TSoapValue::Record(std::move(r)));
                    v->SetArray("Rastreadores", std::move(rastreadores));
                }
                veiculos.push_back(TSoapValue::Record(std::move(v)));
            }
            smp->SetArray("Veiculos", std::move(veiculos));
        }

        Reabre(Q_MotoristaApisul, {{"CODIGO_EMPRESA", vCodigoEmpresa}, {"SEQUENCIAL_ROMANEIO", vSequencialRomaneio}});
        std::vector<TSoapValue> motoristas;
        for (; !Q_MotoristaApisul->Eof(); Q_MotoristaApisul->Next()) {
            auto m = Novo("MotoristaModeloIntegracao2");
            m->SetString("Nome", Texto(Q_MotoristaApisul, "MOTORISTA_NOME"));
            m->SetInt("IdTipoMotorista", 1);
            m->SetString("NumeroDocumento", Texto(Q_MotoristaApisul, "CPF_CNPJ_MOTO"));
            m->SetInt("IdTipoDocumento", Inteiro(Q_MotoristaApisul, "TIPOMOTORISTA"));
            motoristas.push_back(TSoapValue::Record(std::move(m)));
        }
        smp->SetArray("Motoristas", std::move(motoristas));

        // The company first (departure), then the stops with their cargo.
        std::vector<TSoapValue> pontos;
        auto ponto = [&](TQuery* q, bool primeiro) {
            auto p = Novo("SMPPontoModeloIntegracao2");
            const std::string nome = Texto(q, "NOME_FANTASIA");
            p->SetString("Identificador", Texto(q, "CODIGO_CLIENTE") + " - " + nome);
            p->SetString("Apelido", nome);
            // The number goes once after the address: the company's as it stands, the stops' under
            // the 50-character rule of the delivery addresses.
            p->SetString("Endereco", primeiro ? Texto(q, "ENDERECO") + "," + Texto(q, "NUMERO")
                                              : EnderecoTrafegus(Texto(q, "ENDERECO"), Texto(q, "NUMERO")));
            p->SetString("Cidade", Texto(q, "MUNICIPIO"));
            p->SetString("Estado", Texto(q, "ESTADO"));
            p->SetString("Pais", "BR");
            p->SetString("CEP", Texto(q, "CEP"));
            p->SetInt("TempoPermanencia", 1);
            p->SetInt("IdTipoPontoSMP", primeiro ? 1 : 2);
            if (!primeiro) {
                auto c = Novo("SMPPontoCargaModeloIntegracao2");
                c->SetString("Projeto", Texto(q, "PROJETO"));
                c->SetString("TipoCarga", Texto(q, "TIPO_CARGA"));
                const std::string valor = StringReplace(Texto(q, "VALOR"), ",", ".");
                c->SetDecimal("ValorCarga", std::make_unique<vs::soap::TXSDecimal>(valor.empty() ? "0" : valor));
                std::vector<TSoapValue> cargas;
                cargas.push_back(TSoapValue::Record(std::move(c)));
                p->SetArray("Cargas", std::move(cargas));
            }
            pontos.push_back(TSoapValue::Record(std::move(p)));
        };
        Reabre(Q_EmpresaApisul, {{"CODIGO_EMPRESA", vCodigoEmpresa}});
        if (!Q_EmpresaApisul->IsEmpty()) ponto(Q_EmpresaApisul, true);
        Reabre(Q_LocalEntregaApisul, {{"CODIGO_EMPRESA", vCodigoEmpresa}, {"SEQUENCIAL_ROMANEIO", vSequencialRomaneio}});
        for (; !Q_LocalEntregaApisul->Eof(); Q_LocalEntregaApisul->Next()) ponto(Q_LocalEntregaApisul, pontos.empty());
        smp->SetArray("Pontos", std::move(pontos));

        std::unique_ptr<vs::soap::TRemotable> r;
        try {
            r = ProxyApisul(true)->InsereSMP(token, std::move(smp));
        } catch (const std::exception& e) {
            exibirLog(std::string("Erro: ") + e.what(), kVermelho);
            LogApisul("InsereSMP", 500, std::string("Erro: ") + e.what(), mmRequest->Lines()->Text());
            return;
        }
        if (r && r->IsSpecified("TransacaoOk") && r->GetBool("TransacaoOk")) {
            Mensagens(*r, "MensagensSucesso", " - ", [&](const std::string& t) { exibirLog(t, kVerde); });
            // Accepted with a number: the load list keeps it, with or without success messages
            // (a second send would register the trip twice).
            if (r->IsSpecified("NumeroSMP") && r->IsSpecified("AnoSMP")) {
                Executa("UPDATE KODRU_VEN.ROMANEIO SET STATUS_MONITORAMENTO = '7', ID_INTEGRACAO_APISUL = :ID\r\n"
                        " WHERE SEQUENCIAL_ROMANEIO = :R",
                        {{"ID", std::to_string(r->GetInt("NumeroSMP")) + "/" + std::to_string(r->GetInt("AnoSMP"))},
                         {"R", vSequencialRomaneio}});
            }
            Mensagens(*r, "MensagensAviso", " - ", [&](const std::string& t) { exibirLog(t, kAzul); });
            exibirLog("SMP Inserido", kVerde);
            LogApisul("InsereSMP", 200, memoRetorno->Lines()->Text(), mmRequest->Lines()->Text());
        } else {
            if (r) Mensagens(*r, "MensagensErro", " - Mensagem: ", [&](const std::string& t) { exibirLog(t, kVermelho); });
            LogApisul("InsereSMP", 400, memoRetorno->Lines()->Text(), mmRequest->Lines()->Text());
        }
    } catch (const std::exception& e) {
        exibirLog(std::string("Erro: ") + e.what(), kVermelho);
        LogApisul("InsereSMP", 500, std::string("Erro: ") + e.what(), mmRequest->Lines()->Text());
    }
}

void TF_IntegracaoMonitoramentoViagens::btnApisulBuscaClick(TObject*) {
    Reabre(Q_ValidaStatusRomaneio, {{"CODIGO_EMPRESA", vCodigoEmpresa}, {"SEQUENCIAL_ROMANEIO", vSequencialRomaneio}});
    if (Nulo(Q_ValidaStatusRomaneio, "NUMEROSMP")) {
        exibirLog("Romaneio não possui SMP, necessita ser enviado", kAzul);
        return;
    }
    exibirLog("Iniciando Busca Romaneio:" + NumeroRomaneio(), kPreto);
    token = Inteiro(Q_ParametrosIntegracao, "TOKEN");
    std::unique_ptr<vs::soap::TRemotable> r;
    try {
        auto busca = Novo("BuscaSMPModeloIntegracao2");
        busca->SetInt("NumeroSMP", Inteiro(Q_ValidaStatusRomaneio, "NUMEROSMP"));
        busca->SetInt("AnoSMP", Inteiro(Q_ValidaStatusRomaneio, "ANOSMP"));
        r = ProxyApisul(false)->BuscaSMP(token, std::move(busca));
    } catch (const std::exception& e) {
        exibirLog(std::string("Erro: ") + e.what(), kVermelho);
        LogApisul("BuscaSMP", 500, std::string("Erro: ") + e.what(), "");
        Abort();
    }
    if (r && r->IsSpecified("TransacaoOk") && r->GetBool("TransacaoOk")) {
        const auto* smp = r->IsSpecified("SMP") ? r->GetRecord("SMP") : nullptr;
        const std::string status = smp && smp->IsSpecified("Status") ? smp->GetString("Status") : std::string();
        exibirLog(status, kVerde);
        if (status == "Cancelada" || status == "Não aprovada" || status == "Recusada") {
            exibirLog("Executando update para reutilização do SMP", kAzul);
            Executa("UPDATE KODRU_VEN.ROMANEIO SET STATUS_MONITORAMENTO = '0', ID_INTEGRACAO_APISUL = NULL WHERE SEQUENCIAL_ROMANEIO = :R",
                    {{"R", vSequencialRomaneio}});
            exibirLog("Update concluído", kVerde);
        }
        LogApisul("BuscaSMP", 200, memoRetorno->Lines()->Text(), "");
    } else {
        if (r) Mensagens(*r, "MensagensErro", " - Mensagem: ", [&](const std::string& t) { exibirLog(t, kVermelho); });
        LogApisul("BuscaSMP", 400, memoRetorno->Lines()->Text(), "");
    }
}

void TF_IntegracaoMonitoramentoViagens::btnApisulCancelaClick(TObject*) {
    token = Inteiro(Q_ParametrosIntegracao, "TOKEN");
    Reabre(Q_ValidaStatusRomaneio, {{"CODIGO_EMPRESA", vCodigoEmpresa}, {"SEQUENCIAL_ROMANEIO", vSequencialRomaneio}});
    if (Nulo(Q_ValidaStatusRomaneio, "NUMEROSMP")) {
        exibirLog("Romaneio não possui SMP, necessita ser enviado", kAzul);
        return;
    }
    exibirLog("Cancelando Romaneio:" + NumeroRomaneio(), kPreto);
    std::unique_ptr<vs::soap::TRemotable> r;
    try {
        auto cancela = Novo("CancelaSMPModeloIntegracao2");
        cancela->SetInt("NumeroSMP", Inteiro(Q_ValidaStatusRomaneio, "NUMEROSMP"));
        cancela->SetInt("AnoSMP", Inteiro(Q_ValidaStatusRomaneio, "ANOSMP"));
        r = ProxyApisul(false)->CancelaSMP(token, std::move(cancela));
    } catch (const std::exception& e) {
        exibirLog(std::string("Erro: ") + e.what(), kVermelho);
        LogApisul("CancelamentoSMP", 400, std::string("Erro: ") + e.what(), "");
        Abort();
    }
    if (r && r->IsSpecified("TransacaoOk") && r->GetBool("TransacaoOk")) {
        if (r->IsSpecified("SMPCancelada") && r->GetBool("SMPCancelada")) {
            Executa("UPDATE KODRU_VEN.ROMANEIO SET STATUS_MONITORAMENTO = '0', ID_INTEGRACAO_APISUL = NULL WHERE SEQUENCIAL_ROMANEIO = :R",
                    {{"R", vSequencialRomaneio}});
            LogApisul("CancelamentoSMP", 200, memoRetorno->Lines()->Text(), "");
            exibirLog("Cancelamento SMP Concluído", kVerde);
        }
    } else {
        if (r) Mensagens(*r, "MensagensErro", " - Mensagem: ", [&](const std::string& t) { exibirLog(t, kVermelho); });
        LogApisul("CancelamentoSMP", 400, memoRetorno->Lines()->Text(), "");
    }
}
