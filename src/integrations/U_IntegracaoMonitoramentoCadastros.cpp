// The trip-monitoring form's Ravex registrations: customer types, customers with their Ravex
// state and city, products, orders and order items (Envia Pedidos), and fleet types, carriers
// and vehicles (Envia Carga). Each id Ravex returns is written into the row it came from.

#include <cctype>

#include <nlohmann/json.hpp>

#include "platform/rtl/SysUtils.h"
#include "src/core/C_Global_Form.h"
#include "src/integrations/IntegracaoRest.h"
#include "src/integrations/U_IntegracaoMonitoramentoViagens.h"

namespace {

using json = nlohmann::ordered_json;
using QueryPtr = std::unique_ptr<TQuery, TComponentFree>;

constexpr TColor kPreto = 0;
constexpr TColor kVermelho = 255;
constexpr TColor kVerde = 32768;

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

// The value's text with its first decimal comma as a dot.
std::string Ponto(TQuery* q, const char* campo) { return StringReplace(Texto(q, campo), ",", "."); }

void Executa(const std::string& sql, std::initializer_list<std::pair<const char*, Variant>> params) {
    QueryPtr q(new TQuery(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(sql);
    for (const auto& [nome, valor] : params) q->ParamByName(nome)->SetValue(valor);
    q->ExecSQL();
}

// What a refused reply (status 200 with success true missing) does.
enum class TRecusa { Verdadeiro, Falso, Falha };

struct TCadastro {
    const char* tag;
    const char* inicio;    // start text
    const char* verde;     // success text, or nullptr
    const char* rotulo;    // log label; nullptr: the id returned
    const char* pendente;  // failure label
    const char* falha;     // failure text before the reply
    const char* fimFalha;  // after the reply
    TRecusa recusa;
    bool aborta;           // a failure ends the run silently (else the result is false)
    const char* campoId;   // reply field of the new id
};

const char* const kVerifique = ", verifique no console de integração";

const TCadastro kGrupo{"enviarGrupoReferencia", "Enviando Tipo de Cliente...", "Tipo de Cliente enviado com sucesso...",
                       "Confirmação de Envio do Grupo de Referência Concluído", "Envio de Grupo de Referência Pendente",
                       "Atenção! Falha no Envio do Grupo de Referência - ", kVerifique, TRecusa::Verdadeiro, true, "data"};
const TCadastro kPonto{"enviarPontoReferencia", "Enviando Ponto de Referencia...", "Ponto de Referência enviado com sucesso...",
                       "Envio de Ponto de Referência Concluído", "Envio de Ponto de Referência Pendente",
                       "Atenção! Falha no Envio do Ponto de Referência - ", kVerifique, TRecusa::Falha, true, "data"};
const TCadastro kProduto{"enviarProdutos", nullptr, nullptr, "Envio de Produto Concluído", "Envio de Produto Pendente",
                         "Atenção! Falha no Envio do Produto - ", kVerifique, TRecusa::Falha, false, "data"};
const TCadastro kPedido{"enviarPedido", "Enviando Pedido", nullptr, "Confirmação de Envio do Pedido Concluído",
                        "Envio de Pedido Pendente", "Atenção! Falha no Envio do Pedido - ", ", verique no console de integração",
                        TRecusa::Falha, false, "data"};
const TCadastro kItem{"enviarItensPedido", nullptr, nullptr, "Confirmação de Envio de Itens do Pedido Concluído",
                      "Envio de Itens do Pedido Pendente", "Atenção! Falha no Envio de Itens do Pedido - ", kVerifique,
                      TRecusa::Falso, false, "data"};
const TCadastro kTipoVeiculo{"enviarTipoVeiculo", "Enviando Tipo Veículo...", "Tipo Veículo enviado com sucesso...",
                             "Envio de Tipo Veículo Concluído", "Envio de Tipo Veículo Pendente",
                             "Atenção! Falha no Envio do Tipo Veículo - ", kVerifique, TRecusa::Falha, true, "data"};
const TCadastro kTransportadora{"localizarTransportadora", "Localizando Transportadora...",
                                "Atualização Transportadora enviado com sucesso...", nullptr,
                                "Consulta de Transportadora Pendente", "Atenção! Falha na Consulta da Transportadora - ",
                                kVerifique, TRecusa::Verdadeiro, true, "id"};
const TCadastro kVeiculo{"enviarVeiculo", "Enviando Veículo", "Veículo enviado com sucesso...", nullptr,
                         "Envio de Veículo Pendente", "Atenção! Falha no Envio do Veículo - ", kVerifique, TRecusa::Falha, true,
                         "data"};

const TCadastro kAlteraVeiculo{"alterarVeiculo", "Enviando Atualização Veículo...", "Veículo enviado com sucesso...", nullptr,
                               "Atualização de Veículo Pendente", "Atenção! Falha na Atualização do Veículo - ", kVerifique,
                               TRecusa::Falha, true, "data"};

// Marks the key of a log row as the id the reply returned.
const char* const kChaveId = "\x1f";

std::string SemDecimais(double v) { return FloatToStr(v); }

// A value put into an address, percent-encoded (city names carry blanks and accents).
std::string CodificaUrl(const std::string& s) {
    static const char* const hex = "0123456789ABCDEF";
    std::string r;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            r += static_cast<char>(c);
        } else {
            r += '%';
            r += hex[c >> 4];
            r += hex[c & 15];
        }
    }
    return r;
}

// The customer as Ravex takes it (registration and update; only the registration names the city).
json PontoReferencia(TQuery* p) {
    json c;
    c["codigo"] = Texto(p, "CODIGO_CLIENTE");
    c["tipoPessoa"] = "F";
    c["cnPjCpf"] = Texto(p, "CGC");
    c["numeroIdentificacao"] = Texto(p, "INSCRICAO_ESTADUAL");
    c["nome"] = Texto(p, "RAZAO_SOCIAL");
    c["telefone"] = Texto(p, "TELEFONE");
    c["email"] = Texto(p, "E_MAIL");
    c["contato"] = Texto(p, "E_MAIL");
    c["endereco"] = Texto(p, "ENDERECO");
    c["complemento"] = "";
    c["bairro"] = Texto(p, "BAIRRO");
    c["cep"] = Texto(p, "CEP");
    c["latitude"] = Texto(p, "LATITUDE");
    c["longitude"] = Texto(p, "LONGITUDE");
    c["grupoReferenciaId"] = Texto(p, "GRUPOREFERENCIAID");
    return c;
}

}  // namespace

void TF_IntegracaoMonitoramentoViagens::CriaQuerysCadastroRavex() {
    Q_ListaPedidos = NovaQuery(this, "Q_ListaPedidos",
        "SELECT P.SEQUENCIAL_PEDIDO FROM KODRU_VEN.PEDIDO P\r\n"
        " WHERE EXISTS (SELECT 1 FROM KODRU.CLAUSULA_IN C WHERE C.CHAVE = 1 AND C.NUMERO = P.SEQUENCIAL_PEDIDO)\r\n"
        " ORDER BY P.SEQUENCIAL_PEDIDO");
    // The customer is the order's shipment customer when set; the address and the Ravex ids
    // come from the delivery place when the order names one.
    Q_Pedido = NovaQuery(this, "Q_Pedido",
        "SELECT P.SEQUENCIAL_PEDIDO, P.DATA_ENTREGA, P.DATA_EMISSAO, P.VALOR, P.OBSERVACAO, C.CODIGO_CLIENTE, C.CGC,\r\n"
        "       C.INSCRICAO_ESTADUAL, C.RAZAO_SOCIAL, SUBSTR(KODRU.SO_NUMERO(KODRU_VEN.PKG_ENTIDADE.TELEFONE_ENTIDADE(C.ID_ENTIDADE)), 1, 20) TELEFONE, C.E_MAIL,\r\n"
        "       C.E_MAIL CONTATO,\r\n"
        "       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NULL\r\n"
        "            THEN C.ENDERECO || CASE WHEN C.NUMERO IS NULL THEN '' ELSE ', ' || C.NUMERO END\r\n"
        "            ELSE LE.ENDERECO || CASE WHEN LE.NUMERO IS NULL THEN '' ELSE ', ' || LE.NUMERO END END ENDERECO,\r\n"
        "       NVL(CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.BAIRRO ELSE LE.BAIRRO END, ' ') BAIRRO,\r\n"
        "       SUBSTR(KODRU.SO_NUMERO(CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.CEP ELSE LE.CEP END), 1, 10) CEP,\r\n"
        "       NVL(CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.LONGITUDE ELSE LE.LONGITUDE END, '0') LONGITUDE,\r\n"
        "       NVL(CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.LATITUDE ELSE LE.LATITUDE END, '0') LATITUDE,\r\n"
        "       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.UF ELSE LE.UF END UF,\r\n"
        "       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.CIDADE ELSE LE.CIDADE END CIDADE,\r\n"
        "       CASE WHEN LE.UF IS NOT NULL THEN 'localEntrega' ELSE 'cliente' END IDENTIFICAUF,\r\n"
        "       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.ID_CIDADE_RAVEX ELSE LE.ID_CIDADE_RAVEX END ID_CIDADE_RAVEX,\r\n"
        "       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.ID_UF_RAVEX ELSE LE.ID_UF_RAVEX END ID_UF_RAVEX,\r\n"
        "       P.SEQUENCIAL_LOCAL_ENTREGA, TC.ID_INTEGRACAO_RAVEX GRUPOREFERENCIAID, C.ID_INTEGRACAO_RAVEX PONTOREFERENCIAID,\r\n"
        "       P.ID_INTEGRACAO_RAVEX PED_INTEGRACAO_RAVEX\r\n"
        "  FROM KODRU_VEN.PEDIDO P\r\n"
        "  JOIN KODRU_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NVL(P.CODIGO_CLIENTE_REMESSA, P.CODIGO_CLIENTE)\r\n"
        "  LEFT JOIN KODRU_FIN.TIPO_CLIENTE TC ON TC.SEQUENCIAL_TIPO_CLIENTE = C.SEQUENCIAL_TIPO_CLIENTE\r\n"
        "  LEFT JOIN KODRU_FIN.LOCAL_ENTREGA LE ON LE.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA\r\n"
        " WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO\r\n"
        "   AND NVL(P.CODIGO_EMPRESA, 0) = DECODE(:CODIGO_EMPRESA, 0, NVL(P.CODIGO_EMPRESA, 0), :CODIGO_EMPRESA)");
    Q_ValidaClienteRavex = NovaQuery(this, "Q_ValidaClienteRavex",
        "SELECT C.CODIGO_CLIENTE, C.SEQUENCIAL_TIPO_CLIENTE, C.ID_INTEGRACAO_RAVEX CLIENTE_INTEGRACAO_RAVEX,\r\n"
        "       TC.ID_INTEGRACAO_RAVEX TIPO_CLIENTE_INTEGRACAO_RAVEX\r\n"
        "  FROM KODRU_FIN.CLIENTE C\r\n"
        "  LEFT JOIN KODRU_FIN.TIPO_CLIENTE TC ON TC.SEQUENCIAL_TIPO_CLIENTE = C.SEQUENCIAL_TIPO_CLIENTE\r\n"
        " WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE");
    const std::string doPedido =
        "  FROM KODRU_VEN.ITEM_PEDIDO I\r\n"
        "  JOIN KODRU_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO\r\n"
        "  JOIN KODRU_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO\r\n"
        " WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO\r\n"
        "   AND NVL(P.CODIGO_EMPRESA, 0) = DECODE(:CODIGO_EMPRESA, 0, NVL(P.CODIGO_EMPRESA, 0), :CODIGO_EMPRESA)\r\n";
    Q_ItemPedido = NovaQuery(this, "Q_ItemPedido",
        "SELECT I.QUANTIDADE, I.VALOR_UNITARIO, I.SEQUENCIAL_ITEM_PEDIDO, I.ID_INTEGRACAO_RAVEX ITEM_INTEGRACAO_RAVEX,\r\n"
        "       P.ID_INTEGRACAO_RAVEX PED_INTEGRACAO_RAVEX, PR.ID_INTEGRACAO_RAVEX PROD_INTEGRACAO_RAVEX, PR.CODIGO_PRODUTO,\r\n"
        "       PR.SEQUENCIAL_PRODUTO, PR.DESCRICAO, PR.UNIDADE_MEDIDA_INDEA, PR.PESO_BRUTO, PR.PESO_LIQUIDO, PR.PRECO_VENDA,\r\n"
        "       (SELECT COUNT(*) FROM KODRU_VEN.ITEM_PEDIDO I2 JOIN KODRU_VEN.PRODUTO PR2\r\n"
        "            ON PR2.SEQUENCIAL_PRODUTO = I2.SEQUENCIAL_PRODUTO\r\n"
        "         WHERE I2.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO) TOTAL_REGISTRO\r\n" + doPedido +
        " ORDER BY I.SEQUENCIAL_ITEM_PEDIDO");
    // The weight per product: shipped weight (or the quantity) of shipped items, otherwise the
    // quantity times the average weight for unit items, else the quantity.
    Q_Peso = NovaQuery(this, "Q_Peso",
        "SELECT PR.CODIGO_PRODUTO,\r\n"
        "       SUM(CASE WHEN NVL(I.EXPEDIDO, 0) = 1 AND NVL(I.MODO_EMBARQUE, ' ') <> 'B' THEN NVL(I.PESO_EXPEDIDO, I.QUANTIDADE)\r\n"
        "                WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN NVL(I.QUANTIDADE, 1) * NVL(I.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO)\r\n"
        "                ELSE I.QUANTIDADE END) PESO_BRUTO,\r\n"
        "       0 VOLUME\r\n" + doPedido +
        " GROUP BY PR.CODIGO_PRODUTO ORDER BY PR.CODIGO_PRODUTO");
    Q_PedidoIntegracao = NovaQuery(this, "Q_PedidoIntegracao",
        "SELECT ID_PEDIDO_INTEGRACAO, SITUACAO_INTEGRACAO FROM KODRU_VEN.PEDIDO_INTEGRACAO\r\n"
        " WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO ORDER BY ID_PEDIDO_INTEGRACAO");
    const std::string veiculo =
        "  FROM KODRU_FRO.EQUIPAMENTO EQ\r\n"
        "  LEFT JOIN KODRU_FRO.TIPO_FROTA TF ON TF.CODIGO_TIPO = EQ.CODIGO_TIPO\r\n"
        "  LEFT JOIN KODRU_FRO.PROPRIETARIO PR ON PR.CODIGO_PROPRIETARIO = EQ.CODIGO_PROPRIETARIO\r\n"
        " WHERE EQ.CODIGO_EQUIPAMENTO = :CODIGO_EQUIPAMENTO";
    Q_TipoVeiculo = NovaQuery(this, "Q_TipoVeiculo",
        "SELECT PR.CNPJ_CPF, PR.ID_INTEGRACAO_RAVEX TRANSPORTADORID, TF.ID_INTEGRACAO_RAVEX TIPOVEICULOID,\r\n"
        "       EQ.NUMERO_PATRIMONIO FROTA, EQ.NUMERO_PLACA, TF.CAPACIDADE_M3 PESO, TF.CAPACIDADE_KG CUBAGEM,\r\n"
        "       (SELECT MAX(E2.TARA_KG) FROM KODRU_FRO.EQUIPAMENTO E2 WHERE E2.CODIGO_TIPO = EQ.CODIGO_TIPO) TARA,\r\n"
        "       EQ.CODIGO_TIPO, PR.DESCRICAO NOME, PR.CODIGO_PROPRIETARIO, TF.ID_INTEGRACAO_RAVEX\r\n" + veiculo);
    Q_Veiculo = NovaQuery(this, "Q_Veiculo",
        "SELECT PR.ID_INTEGRACAO_RAVEX TRANSPORTADORID, TF.ID_INTEGRACAO_RAVEX TIPOVEICULOID, EQ.NUMERO_PATRIMONIO FROTA,\r\n"
        "       EQ.NUMERO_PLACA PLACA, TF.CAPACIDADE_M3 PESO, TF.CAPACIDADE_KG CUBAGEM, EQ.TARA_KG TARA,\r\n"
        "       CASE WHEN EQ.TIPO_RODADO IN ('02', '05') THEN 2 ELSE 3 END TIPO_RODADO, PR.ID_INTEGRACAO_RAVEX,\r\n"
        "       EQ.CODIGO_PROPRIETARIO, PR.CNPJ_CPF, EQ.CODIGO_EQUIPAMENTO, EQ.ID_INTEGRACAO_RAVEX EQUIPAMENTOID\r\n" + veiculo);
}

bool TF_IntegracaoMonitoramentoViagens::CadastroRavex(const void* descricao, double AIdAPI, const std::string& ARecurso,
                                                      const std::string& metodo,
                                                      const std::function<std::string(std::string)>& endereco,
                                                      const std::string& corpo, const std::string& chave,
                                                      const std::function<void(const std::string&)>& gravaId) {
    const auto& op = *static_cast<const TCadastro*>(descricao);
    if (op.inicio) exibirLog(op.inicio, kPreto);
    if (!ConfereRecurso(AIdAPI, ARecurso, op.tag)) Abort();
    const std::string url = endereco(Q_ParametrosIntegracao->FieldByName("RECURSO")->AsString());
    const std::string registro = metodo == "GET" ? "{}" : corpo;
    TRespostaRest r;
    try {
        r = ExecutaRest(metodo, url, registro, false);
        if (r.status == 200 && getCamposJsonString(r.texto, "success") == "true") {
            vStatusCode = 200;
            const std::string id = getCamposJsonString(r.texto, op.campoId);
            if (gravaId) gravaId(id);
            if (op.verde) exibirLog(op.verde, kVerde);
            RegistraLogIntegracao(ARecurso, 0, AIdAPI, 200, chave == kChaveId ? id : chave, registro, r.texto,
                                  op.rotulo ? op.rotulo : id);
            return true;
        }
        if (op.recusa == TRecusa::Verdadeiro) return true;
        if (op.recusa == TRecusa::Falso) return false;
        throw Exception(r.texto);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        Falha(UltimoStatusRest(), op.tag, registro, op.pendente);
        exibirLog(std::string(op.falha) + (r.texto.empty() ? std::string(e.what()) : r.texto) + op.fimFalha, kVermelho);
        if (op.aborta) Abort();
        return false;
    }
}

// ---------------------------------------------------------------- orders

bool TF_IntegracaoMonitoramentoViagens::enviarGrupoReferencia(double AIdAPI, const std::string& ARecurso) {
    QueryPtr t(new TQuery(nullptr));
    t->DatabaseName = "Data_Base";
    t->SQL.SetText("SELECT DESCRICAO FROM KODRU_FIN.TIPO_CLIENTE WHERE SEQUENCIAL_TIPO_CLIENTE = :S");
    t->ParamByName("S")->SetAsFloat(vSequencialTipoCliente);
    t->Open();
    json c;
    c["nome"] = t->IsEmpty() ? std::string() : t->FieldByName("DESCRICAO")->AsString();
    return CadastroRavex(&kGrupo, AIdAPI, ARecurso, "POST", [](std::string u) { return u; }, c.dump(),
                         Texto(Q_ValidaClienteRavex, "TIPO_CLIENTE_INTEGRACAO_RAVEX"), [this](const std::string& id) {
                             Executa("UPDATE KODRU_FIN.TIPO_CLIENTE SET ID_INTEGRACAO_RAVEX = :ID WHERE SEQUENCIAL_TIPO_CLIENTE = :S",
                                     {{"ID", id}, {"S", vSequencialTipoCliente}});
                         });
}

bool TF_IntegracaoMonitoramentoViagens::enviarPontoReferencia(double AIdAPI, const std::string& ARecurso) {
    TQuery* p = Q_Pedido;
    if (Nulo(p, "ID_CIDADE_RAVEX")) {
        exibirLog("cidadeId não encontrada, verifique se a cidade informada do cliente possui cadastro na plataforma Ravex e "
                  "envie novamente.",
                  kVermelho);
        Abort();
    }
    json c = PontoReferencia(p);
    c["cidadeId"] = Texto(p, "ID_CIDADE_RAVEX");
    return CadastroRavex(&kPonto, AIdAPI, ARecurso, "POST", [](std::string u) { return u; }, c.dump(), kChaveId,
                         [this](const std::string& id) {
                             Executa("UPDATE KODRU_FIN.CLIENTE SET ID_INTEGRACAO_RAVEX = :ID WHERE CODIGO_CLIENTE = :C",
                                     {{"ID", id}, {"C", vCodigoCliente}});
                         });
}

bool TF_IntegracaoMonitoramentoViagens::alterarPontoReferencia(double AIdAPI, const std::string& ARecurso) {
    TQuery* p = Q_Pedido;
    // Its failure label is the load list's number.
    const std::string numero = SemDecimais(vSequencialRomaneio);
    const TCadastro op{"AlterarPontoReferencia", "Alterando Ponto de Referência...",
                       "Ponto de Referência alterado com sucesso...", "Update de Ponto de Referência Concluído",
                       numero.c_str(), "Atenção! Falha na Alteração do Ponto de Referência - ", "", TRecusa::Falha, true,
                       "id"};
    const std::string ponto = Texto(p, "PONTOREFERENCIAID");
    return CadastroRavex(&op, AIdAPI, ARecurso, "PUT", [&](std::string u) { return u + CodificaUrl(ponto); },
                         PontoReferencia(p).dump(), kChaveId, [this](const std::string& id) {
                             // A reply without the id keeps the one stored.
                             if (id.empty()) return;
                             Executa("UPDATE KODRU_FIN.CLIENTE SET ID_INTEGRACAO_RAVEX = :ID WHERE CODIGO_CLIENTE = :C",
                                     {{"ID", id}, {"C", vCodigoCliente}});
                         });
}

bool TF_IntegracaoMonitoramentoViagens::enviarProdutos(double AIdAPI, const std::string& ARecurso) {
    TQuery* i = Q_ItemPedido;
    const std::string produto = SemDecimais(vSequencialProduto);
    exibirLog("Enviando Produto: " + produto, kPreto);
    json c;
    c["codigo"] = Texto(i, "CODIGO_PRODUTO");
    c["descricao"] = Texto(i, "DESCRICAO");
    c["unidade"] = Texto(i, "UNIDADE_MEDIDA_INDEA");
    // Product weights keep the decimal comma.
    c["pesoLiquido"] = Texto(i, "PESO_LIQUIDO");
    c["pesoBruto"] = Texto(i, "PESO_BRUTO");
    const bool ok = CadastroRavex(&kProduto, AIdAPI, ARecurso, "POST", [](std::string u) { return u; }, c.dump(), produto,
                                  [this](const std::string& id) {
                                      Executa("UPDATE KODRU_VEN.PRODUTO SET ID_INTEGRACAO_RAVEX = :ID WHERE SEQUENCIAL_PRODUTO = :P",
                                              {{"ID", id}, {"P", vSequencialProduto}});
                                  });
    if (ok) exibirLog("Produto: " + produto + " enviado com sucesso!", kVerde);
    return ok;
}

bool TF_IntegracaoMonitoramentoViagens::enviarPedido(double AIdAPI, const std::string& ARecurso) {
    Reabre(Q_Peso, {{"CODIGO_EMPRESA", vCodigoEmpresa}, {"SEQUENCIAL_PEDIDO", vSequencialPedido}});
    // The order's weight sent is that of its first product, in product-code order.
    const std::string peso = Q_Peso->IsEmpty() ? std::string()
                                               : StringReplace(FormatFloat("0.00", Q_Peso->FieldByName("PESO_BRUTO")->AsFloat()), ",", ".");
    TQuery* p = Q_Pedido;
    auto data = [&](const char* campo) {
        return Nulo(p, campo) ? std::string() : vs::integrations::DataHoraISO8601Utc(p->FieldByName(campo)->AsDateTime());
    };
    json c;
    c["numero"] = Texto(p, "SEQUENCIAL_PEDIDO");
    c["estimativaEntrega"] = data("DATA_ENTREGA");
    c["dataPedido"] = data("DATA_EMISSAO");
    c["pesoBruto"] = peso;
    c["pesoLiquido"] = peso;
    c["valorPedido"] = Ponto(p, "VALOR");
    c["observacoes"] = Texto(p, "OBSERVACAO");
    c["unidadeId"] = Texto(Q_Parametros, "ID_EMPRESA_RAVEX");
    c["pontoReferenciaId"] = Texto(p, "PONTOREFERENCIAID");
    return CadastroRavex(&kPedido, AIdAPI, ARecurso, "POST", [](std::string u) { return u; }, c.dump(), kChaveId,
                         [this](const std::string& id) {
                             Executa("UPDATE KODRU_VEN.PEDIDO SET ID_INTEGRACAO_RAVEX = :ID WHERE SEQUENCIAL_PEDIDO = :P",
                                     {{"ID", id}, {"P", vSequencialPedido}});
                         });
}

bool TF_IntegracaoMonitoramentoViagens::enviarItensPedido(double AIdAPI, const std::string& ARecurso) {
    TQuery* i = Q_ItemPedido;
    const std::string item = SemDecimais(vSequencialItemPedido);
    exibirLog("Enviando Item: " + item, kPreto);
    json c;
    c["quantidade"] = Texto(i, "QUANTIDADE");
    c["valorUnitario"] = Ponto(i, "VALOR_UNITARIO");
    c["produtoId"] = Texto(i, "PROD_INTEGRACAO_RAVEX");
    const std::string pedido = Texto(i, "PED_INTEGRACAO_RAVEX");
    const bool ok = CadastroRavex(&kItem, AIdAPI, ARecurso, "POST", [&](std::string u) { return ReplaceStr(u, ":id_pedido", pedido); },
                                  c.dump(), item, [this](const std::string& id) {
                                      Executa("UPDATE KODRU_VEN.ITEM_PEDIDO SET ID_INTEGRACAO_RAVEX = :ID WHERE SEQUENCIAL_ITEM_PEDIDO = :I",
                                              {{"ID", id}, {"I", vSequencialItemPedido}});
                                  });
    if (ok) exibirLog("Itens do Pedido: " + item + " enviado com sucesso...", kVerde);
    return ok;
}

bool TF_IntegracaoMonitoramentoViagens::LocalizacaoRavex(bool estado, double AIdAPI, const std::string& ARecurso) {
    exibirLog(estado ? "Buscando Estado..." : "Buscando Cidade...", kPreto);
    if (!ConfereRecurso(AIdAPI, ARecurso, estado ? "ObterEstado" : "obterCidade")) return false;
    if (vErro) return false;
    std::string url = Q_ParametrosIntegracao->FieldByName("RECURSO")->AsString();
    if (estado) {
        url = ReplaceStr(ReplaceStr(url, ":sigla", Texto(Q_Pedido, "UF")), ":pais", "Brasil");
    } else {
        url = ReplaceStr(ReplaceStr(url, ":estadoId", Texto(Q_Pedido, "ID_UF_RAVEX")), ":nome",
                         CodificaUrl(Texto(Q_Pedido, "CIDADE")));
    }
    const char* coluna = estado ? "ID_UF_RAVEX" : "ID_CIDADE_RAVEX";
    TRespostaRest r;
    try {
        r = ExecutaRest("GET", url, "{}", false);
        if (r.status == 200 && getCamposJsonString(r.texto, "success") == "true") {
            vStatusCode = 200;
            const std::string id = getCamposJsonString(r.texto, "id");
            const bool local = Texto(Q_Pedido, "IDENTIFICAUF") == "localEntrega" && !Nulo(Q_Pedido, "SEQUENCIAL_LOCAL_ENTREGA");
            if (local)
                Executa(std::string("UPDATE KODRU_FIN.LOCAL_ENTREGA SET ") + coluna + " = :ID WHERE SEQUENCIAL_LOCAL_ENTREGA = :L",
                        {{"ID", id}, {"L", Q_Pedido->FieldByName("SEQUENCIAL_LOCAL_ENTREGA")->AsFloat()}});
            else
                Executa(std::string("UPDATE KODRU_FIN.CLIENTE SET ") + coluna + " = :ID WHERE CODIGO_CLIENTE = :C",
                        {{"ID", id}, {"C", Q_Pedido->FieldByName("CODIGO_CLIENTE")->AsFloat()}});
            exibirLog(estado ? "Estado encontrado com sucesso..." : "Cidade encontrado com sucesso...", kVerde);
            RegistraLogIntegracao(ARecurso, 0, AIdAPI, 200, SemDecimais(vSequencialPedido), "{}", r.texto,
                                  estado ? "ObterEstado" : "ObterCidade");
        } else {
            exibirLog(estado ? "Estado não encontrada" : "Cidade não encontrada", clHighlight);
        }
        return true;
    } catch (const std::exception& e) {
        if (estado)
            Falha(UltimoStatusRest(), "ObterEstado", "{}", "Localiza ObterEstado Pendente");
        else
            Falha(UltimoStatusRest(), "BuscarEstado", "{}", "Localiza Entrega Pendente");
        const std::string resposta = r.texto.empty() ? std::string(e.what()) : r.texto;
        exibirLog(std::string(estado ? "Atenção! Falha no ObterEstado - " : "Atenção! Falha no Localiza Entrega - ") + resposta +
                      kVerifique,
                  kVermelho);
        vErro = true;
        return false;
    }
}

bool TF_IntegracaoMonitoramentoViagens::ObterEstado(double AIdAPI, const std::string& ARecurso) {
    return LocalizacaoRavex(true, AIdAPI, ARecurso);
}

bool TF_IntegracaoMonitoramentoViagens::ObterCidade(double AIdAPI, const std::string& ARecurso) {
    return LocalizacaoRavex(false, AIdAPI, ARecurso);
}

std::string TF_IntegracaoMonitoramentoViagens::OperacaoEnviaPedido(double AIdAPI, const std::string& AIntegracao) {
    if (!ValidaParametrizacao(AIdAPI, AIntegracao) || !Autenticacao(AIdAPI, "Authenticate")) return "";
    Q_ListaPedidos->Close();
    Q_ListaPedidos->Open();
    std::vector<double> pedidos;
    for (; !Q_ListaPedidos->Eof(); Q_ListaPedidos->Next()) pedidos.push_back(Q_ListaPedidos->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat());
    for (double pedido : pedidos) {
        vSequencialPedido = pedido;
        const std::string numero = SemDecimais(pedido);
        exibirLog("Integrando Pedido " + numero + "...", kPreto);
        openQuerys("EnviaPedidoRavex");
        if (Nulo(Q_ValidaClienteRavex, "TIPO_CLIENTE_INTEGRACAO_RAVEX")) {
            if (!enviarGrupoReferencia(AIdAPI, "enviarGrupoReferencia")) return "";
            openQuerys("EnviaPedidoRavex");
        }
        if (Nulo(Q_Pedido, "ID_CIDADE_RAVEX")) {
            if (Nulo(Q_Pedido, "ID_UF_RAVEX")) {
                if (!ObterEstado(AIdAPI, "obterEstado")) return "";
                // The city is looked up under the state id just stored.
                openQuerys("EnviaPedidoRavex");
            }
            if (Nulo(Q_Pedido, "ID_CIDADE_RAVEX") && !ObterCidade(AIdAPI, "obterCidade")) return "";
        } else {
            exibirLog("Cidade e Estado já parametrizados...", kPreto);
        }
        if (Nulo(Q_ValidaClienteRavex, "CLIENTE_INTEGRACAO_RAVEX")) {
            openQuerys("EnviaPedidoRavex");
            if (!enviarPontoReferencia(AIdAPI, "enviarPontoReferencia")) return "";
        }
        Reabre(Q_ItemPedido, {{"CODIGO_EMPRESA", vCodigoEmpresa}, {"SEQUENCIAL_PEDIDO", vSequencialPedido}});
        for (; !Q_ItemPedido->Eof(); Q_ItemPedido->Next()) {
            vSequencialProduto = Q_ItemPedido->FieldByName("SEQUENCIAL_PRODUTO")->AsFloat();
            if (Q_ItemPedido->FieldByName("PROD_INTEGRACAO_RAVEX")->IsNull() && !enviarProdutos(AIdAPI, "enviarProdutos")) return "";
        }
        openQuerys("EnviaPedidoRavex");
        if (Nulo(Q_Pedido, "PED_INTEGRACAO_RAVEX") && !enviarPedido(AIdAPI, "enviarPedido")) return "";
        Reabre(Q_ItemPedido, {{"CODIGO_EMPRESA", vCodigoEmpresa}, {"SEQUENCIAL_PEDIDO", vSequencialPedido}});
        const int total = Q_ItemPedido->IsEmpty() ? 0 : Q_ItemPedido->FieldByName("TOTAL_REGISTRO")->AsInteger();
        int contados = 0;
        for (; !Q_ItemPedido->Eof(); Q_ItemPedido->Next()) {
            vSequencialItemPedido = Q_ItemPedido->FieldByName("SEQUENCIAL_ITEM_PEDIDO")->AsFloat();
            if (Q_ItemPedido->FieldByName("ITEM_INTEGRACAO_RAVEX")->IsNull() && !enviarItensPedido(AIdAPI, "enviarItensPedido"))
                return "";
            ++contados;
        }
        if (contados == total) {
            Reabre(Q_PedidoIntegracao, {{"SEQUENCIAL_PEDIDO", vSequencialPedido}});
            if (Q_PedidoIntegracao->IsEmpty()) {
                Executa("INSERT INTO KODRU_VEN.PEDIDO_INTEGRACAO (ID_PEDIDO_INTEGRACAO, SEQUENCIAL_PEDIDO, SITUACAO_PEDIDO,\r\n"
                        "       SITUACAO_INTEGRACAO, NOME_ARQUIVO) VALUES (:ID, :P, 'F', 'E', 'API')",
                        {{"ID", Sequence("kodru_ven.sq_pedido_integracao")}, {"P", vSequencialPedido}});
            } else if (Q_PedidoIntegracao->FieldByName("SITUACAO_INTEGRACAO")->AsString() != "E") {
                Executa("UPDATE KODRU_VEN.PEDIDO_INTEGRACAO SET SITUACAO_INTEGRACAO = 'E' WHERE ID_PEDIDO_INTEGRACAO = :ID",
                        {{"ID", Q_PedidoIntegracao->FieldByName("ID_PEDIDO_INTEGRACAO")->AsFloat()}});
            }
            exibirLog("Pedido " + numero + " integrado com sucesso...", kVerde);
        }
        exibirLog("....................................", kPreto);
    }
    return "";
}

void TF_IntegracaoMonitoramentoViagens::btnEnviaPedidosClick(TObject*) {
    actionButton = "Envia Pedido";
    vRecurso.clear();
    vJsonEnvio.clear();
    vJsonRetorno.clear();
    vIdentificador.clear();
    try {
        OperacaoEnviaPedido(vIdApi, Layout());
    } catch (const std::exception& e) {
        TrataFalhaOutros(e);
    }
}

// ---------------------------------------------------------------- vehicle

bool TF_IntegracaoMonitoramentoViagens::enviarTipoVeiculo(double AIdAPI, const std::string& ARecurso) {
    TQuery* t = Q_TipoVeiculo;
    json c;
    // "peso" carries the capacity in cubic metres and "cubagem" the one in kilograms.
    c["nome"] = Texto(t, "NOME");
    c["peso"] = Texto(t, "PESO");
    c["cubagem"] = Texto(t, "CUBAGEM");
    c["tara"] = Texto(t, "TARA");
    c["descricao"] = "";
    c["ehCavalo"] = false;
    const std::string tipo = Texto(t, "CODIGO_TIPO");
    return CadastroRavex(&kTipoVeiculo, AIdAPI, ARecurso, "POST", [](std::string u) { return u; }, c.dump(), tipo,
                         [&](const std::string& id) {
                             Executa("UPDATE KODRU_FRO.TIPO_FROTA SET ID_INTEGRACAO_RAVEX = :ID WHERE CODIGO_TIPO = :T",
                                     {{"ID", id}, {"T", StrToFloatDef(tipo, 0)}});
                         });
}

bool TF_IntegracaoMonitoramentoViagens::localizarTransportadora(double AIdAPI, const std::string& ARecurso) {
    vExisteTransportadora = false;
    const std::string documento = Texto(Q_TipoVeiculo, "CNPJ_CPF");
    const std::string proprietario = Texto(Q_Veiculo, "CODIGO_PROPRIETARIO");
    return CadastroRavex(&kTransportadora, AIdAPI, ARecurso, "GET",
                         [&](std::string u) { return u + CodificaUrl(documento); }, "{}", proprietario,
                         [&](const std::string& id) {
                             vExisteTransportadora = true;
                             Executa("UPDATE KODRU_FRO.PROPRIETARIO SET ID_INTEGRACAO_RAVEX = :ID WHERE CODIGO_PROPRIETARIO = :P",
                                     {{"ID", id}, {"P", StrToFloatDef(proprietario, 0)}});
                         });
}

bool TF_IntegracaoMonitoramentoViagens::enviarVeiculoRavex(double AIdAPI, const std::string& ARecurso) {
    TQuery* v = Q_Veiculo;
    json c;
    c["transportadoraId"] = Texto(v, "TRANSPORTADORID");
    c["tipoVeiculoId"] = Texto(v, "TIPOVEICULOID");
    c["frota"] = Texto(v, "FROTA");
    c["placa"] = Texto(v, "PLACA");
    c["peso"] = Ponto(v, "PESO");
    c["cubagem"] = Texto(v, "CUBAGEM");
    c["tara"] = Ponto(v, "TARA");
    c["eixos"] = Texto(v, "TIPO_RODADO");
    c["spot"] = false;
    c["estrangeiro"] = false;
    const std::string equipamento = Texto(v, "CODIGO_EQUIPAMENTO");
    return CadastroRavex(&kVeiculo, AIdAPI, ARecurso, "POST", [](std::string u) { return u; }, c.dump(), equipamento,
                         [&](const std::string& id) {
                             Executa("UPDATE KODRU_FRO.EQUIPAMENTO SET ID_INTEGRACAO_RAVEX = :ID WHERE CODIGO_EQUIPAMENTO = :E",
                                     {{"ID", id}, {"E", StrToFloatDef(equipamento, 0)}});
                         });
}

bool TF_IntegracaoMonitoramentoViagens::alterarVeiculoRavex(double AIdAPI, const std::string& ARecurso) {
    TQuery* v = Q_Veiculo;
    // The update goes to the vehicle's own Ravex id and names its fleet type's.
    json c;
    c["tipoVeiculoId"] = Texto(v, "TIPOVEICULOID");
    c["frota"] = Texto(v, "FROTA");
    c["peso"] = Texto(v, "PESO");
    c["cubagem"] = Texto(v, "CUBAGEM");
    c["tara"] = Texto(v, "TARA");
    c["spot"] = true;
    const std::string equipamento = Texto(v, "CODIGO_EQUIPAMENTO");
    const std::string idRavex = Texto(v, "EQUIPAMENTOID");
    return CadastroRavex(&kAlteraVeiculo, AIdAPI, ARecurso, "PUT", [&](std::string u) { return u + CodificaUrl(idRavex); },
                         c.dump(), equipamento, [&](const std::string& id) {
                             if (id.empty()) return;
                             Executa("UPDATE KODRU_FRO.EQUIPAMENTO SET ID_INTEGRACAO_RAVEX = :ID WHERE CODIGO_EQUIPAMENTO = :E",
                                     {{"ID", id}, {"E", StrToFloatDef(equipamento, 0)}});
                         });
}

std::string TF_IntegracaoMonitoramentoViagens::OperacaoEnviaCarga(double AIdAPI, const std::string& AIntegracao) {
    if (!ValidaParametrizacao(AIdAPI, AIntegracao) || !Autenticacao(AIdAPI, "Authenticate")) return "";
    const double codigo = vCodigoEquipamento != 0 ? vCodigoEquipamento
                          : Q_Romaneio->Active() && !Q_Romaneio->IsEmpty()
                              ? Q_Romaneio->FieldByName("CODIGO_VEICULO")->AsFloat()
                              : 0;
    Reabre(Q_TipoVeiculo, {{"CODIGO_EQUIPAMENTO", codigo}});
    if (Nulo(Q_TipoVeiculo, "ID_INTEGRACAO_RAVEX") && !enviarTipoVeiculo(AIdAPI, "enviarTipoVeiculo")) return "";
    Reabre(Q_Veiculo, {{"CODIGO_EQUIPAMENTO", codigo}});
    vExisteTransportadora = false;
    if (!Nulo(Q_TipoVeiculo, "CNPJ_CPF")) {
        if (!localizarTransportadora(AIdAPI, "localizarTransportadora")) return "";
        exibirLog("Transportadora não localizada", clHighlight);
    }
    if (!vExisteTransportadora && Nulo(Q_Veiculo, "EQUIPAMENTOID")) enviarVeiculoRavex(AIdAPI, "enviarVeiculo");
    return "";
}

void TF_IntegracaoMonitoramentoViagens::btnEnviaCargaClick(TObject*) {
    actionButton = "Envia Carga";
    vRecurso.clear();
    vJsonEnvio.clear();
    vJsonRetorno.clear();
    vIdentificador.clear();
    try {
        OperacaoEnviaCarga(vIdApi, Layout());
    } catch (const std::exception& e) {
        vJsonRetorno = e.what();
        std::string texto;
        switch (UltimoStatusRest()) {
            case 400: texto = "Falha de Comunicação, verifique a URL no Cadastro de API"; break;
            case 403: texto = "Falha de Comunicação, verifique as regras de Acesso a Internet"; break;
            case 401: texto = "Acesso não Autorizado, verifique as Credenciais no Cadastro de API"; break;
            default: texto = IsSilentException(e) ? "" : vJsonRetorno;
        }
        exibirLog(texto, kVermelho);
        const std::string recurso = Texto(Q_ParametrosIntegracao, "NOME_RECURSO");
        RegistraLogIntegracao(recurso, 0, vIdApi, vStatusCode, FloatToStr(vSequencialRomaneio), vJsonEnvio, texto, vIdentificador);
    }
}
