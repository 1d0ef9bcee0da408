/*
 * Turns a coupon into a CF-e by exchanging text over HTTP with the manager service named in the
 * point of sale's settings. The SQL builders alias their columns with TX2 tag names, CamposSAT
 * turns rows into name=value lines, and GerarTX2Sat frames those lines with the service's
 * commands. A constructor must first load the address, delimiter and cookie that requests and
 * reply readers share. A send generates, posts, stores the text, checks the reply, consults and
 * prints; the consultation, not the send reply, writes the coupon's new state. The readers leave
 * their results in fields, which the next reply of the same kind overwrites.
 */
#include "src/edoc/U_SAT.h"

#include <fstream>
#include <memory>
#include <utility>
#include <vector>

#include "platform/data/DBTables.h"
#include "platform/net/Http.h"
#include "platform/ui/ShellAPI.h"
#include "src/edoc/U_ControleTipoDocumento.h"
#include "src/edoc/U_eDocCliente.h"
#include "src/edoc/U_eDocTX2.h"

namespace {

using QueryPtr = std::unique_ptr<TQuery, TComponentFree>;

const char* Banco(TTipoConexao t) { return t == tcDBE ? ConexaoPDV : "Data_Base"; }

// The query comes back closed, with its text set and no owner, so the returned pointer alone frees
// it. For tcDBE, BancoPDV() runs before the query is bound to ConexaoPDV; keep that order.
QueryPtr Consulta(TTipoConexao t, const std::string& sql) {
    if (t == tcDBE) BancoPDV();
    QueryPtr q(new TQuery(nullptr));
    q->DatabaseName = Banco(t);
    q->SQL.SetText(sql);
    return q;
}

// An unknown column, a null and a blank value come back alike as an empty string, which is what
// lets the constructors test required settings with a plain empty().
std::string Txt(TDataSet& q, const char* campo) {
    TField* f = q.FindField(campo);
    return f && !f->IsNull() ? Trim(f->AsString()) : std::string();
}

// Takes an SQL expression, not a value: the argument is pasted into the statement. The callers
// here pass fixed column expressions, while the coupon's number travels as the :id_cupom
// parameter.
std::string F2(const std::string& e) { return "KODRU_PDV.FORMAT_VALOR_NFCE(" + e + ", 2)"; }
std::string F4(const std::string& e) { return "KODRU_PDV.FORMAT_VALOR_NFCE(" + e + ", 4)"; }

// Builds a scalar subquery, so a postal code missing from kodru_pdv.cep gives null instead of
// dropping the coupon's row. The cep argument is itself SQL and may be the whole CASE that
// Endereco builds.
std::string Cidade(const std::string& cep, const std::string& coluna) {
    return "(SELECT ci." + coluna + " FROM kodru_pdv.cep ce, kodru_pdv.cidade ci WHERE ce.cep = " + cep +
           " AND ci.codigo_cidade = ce.codigo_cidade)";
}

// The delivery address: the rural property's when the coupon names one, else the customer's.
std::string Endereco(const std::string& col) {
    // Endereco("cep") picks pr.cep or cl.cep through the aliases of kFrom, so it works just in
    // statements ending with that clause. The choice rests on the property's id, not on the
    // column: a property with a null bairro yields null, not the customer's bairro.
    return "CASE WHEN c.id_propriedade IS NOT NULL THEN pr." + col + " ELSE cl." + col + " END";
}

// The coupon must exist, but the other tables are outer joined. A missing customer or parameter
// row therefore arrives as null columns, which the constructor can report by name, rather than as
// an empty result.
const char* const kFrom =
    " FROM kodru_pdv.cupom c, kodru_pdv.pdv v, kodru_pdv.parametros p, kodru_pdv.parametro_empresa pe, "
    "kodru_pdv.empresa e, kodru_pdv.cliente cl, kodru_pdv.propriedade_rural pr "
    "WHERE c.id_cupom = :id_cupom AND v.sequencial_pdv(+) = c.sequencial_pdv AND p.codigo_empresa(+) = c.codigo_empresa "
    "AND pe.codigo_empresa(+) = c.codigo_empresa AND e.codigo_empresa(+) = c.codigo_empresa "
    "AND cl.codigo_cliente(+) = c.codigo_cliente AND pr.id_propriedade(+) = c.id_propriedade";

std::string SqlCupom() {
    return "SELECT v.sequencial_pdv, v.nfce_impressora, v.sat_serie, v.sat_porta, v.sat_ip, v.sat_versao, v.sat_sign_ac, "
           "v.forma_impressao, c.numero_cupom, c.chave_acesso, c.situacao, c.criacao_user, c.tipo_emissao_nfce, "
           "c.codigo_empresa, p.sat_delimitador, p.cnpj_software_house, pe.sat_id_modelo_documento, "
           "CASE WHEN c.cpf = '00000000000' THEN 0 ELSE 1 END informado_cliente, " +
           Endereco("endereco") + " cli_end, " + Endereco("bairro") + " cli_bairro, INITCAP(" +
           Cidade(Endereco("cep"), "nome") + ") cli_muni, " + Cidade(Endereco("cep"), "uf") + " cli_uf" + kFrom;
}

// The column order is the order of the lines in the document, and FIM must stay last because
// CamposSAT stops there. With environment 2, fixed numbers replace the software house's CNPJ and
// the company's CNPJ and state registration. A ' ' column still produces its line, with nothing
// after the equals sign; a NULL one such as xCpl_G04 produces no line.
std::string SqlTagsSAT() {
    const std::string teste = "p.identificacao_ambiente_nfce = 2";
    const std::string anon = "c.cpf = '00000000000'";
    const std::string cliUf = Cidade("cl.cep", "uf");
    // Address tags become null for the eleven-zero CPF, so CamposSAT leaves them out of the
    // document. The alias and trailing comma are included, so the calls can be chained.
    auto dest = [&](const std::string& e, const char* alias) {
        return "CASE WHEN " + anon + " THEN NULL ELSE " + e + " END " + alias + ", ";
    };
    return "SELECT v.sat_versao versaoDadosEnt_A03, "
           "CASE WHEN " + teste + " THEN '22222222222222' ELSE p.cnpj_software_house END CNPJ_B11, "
           "v.sat_sign_ac signAC_B12, LPAD(TO_CHAR(v.numero_pdv), 3, '0') numeroCaixa_B14, "
           "CASE WHEN " + teste + " THEN '11111111111111' ELSE LPAD(KODRU_PDV.SO_NUMERO(e.cgc), 14, '0') END CNPJ_C02, "
           "CASE WHEN " + teste + " THEN '111111111111' ELSE NVL(KODRU_PDV.SO_NUMERO(e.inscricao_estadual), ' ') END IE_C12, "
           "' ' IM_C13, ' ' cRegTribISSQN_C15, 'N' indRatISSQN_C16, "
           "CASE WHEN pr.cnpj_propriedade IS NOT NULL AND c.cpf IS NOT NULL THEN KODRU_PDV.SO_NUMERO(pr.cnpj_propriedade) "
           "     WHEN pr.cnpj_propriedade IS NULL AND LENGTH(c.cpf) = 14 AND c.cpf <> '00000000000' "
           "      AND NVL(" + cliUf + ", ' ') <> 'EX' THEN c.cpf ELSE ' ' END CNPJ_E02, "
           "CASE WHEN pr.cnpj_propriedade IS NULL AND LENGTH(c.cpf) < 14 AND c.cpf <> '00000000000' "
           "      AND NVL(" + cliUf + ", ' ') <> 'EX' THEN c.cpf END CPF_E03, "
           "cl.razao_social XNOME_E04, " +
           dest("TRIM(" + Endereco("endereco") + ")", "xLgr_G02") +
           dest("NVL(TRIM(" + Endereco("numero") + "), 'S/N')", "nro_G03") + "NULL xCpl_G04, " +
           dest("TRIM(" + Endereco("bairro") + ")", "xBairro_G05") +
           dest("INITCAP(" + Cidade(Endereco("cep"), "nome") + ")", "xMun_G06") +
           dest(Cidade(Endereco("cep"), "uf"), "UF_G07") +
           F2("NVL(c.valor_tributos_aproximado, c.valor_total_tributos)") + " vCFeLei12741_W22, "
           "'#FIM TAGS#' FIM" + kFrom;
}

std::string SqlTagsSatItem() {
    const std::string fora = "NOT IN ('01', '02', '03', '04', '06', '07', '08', '09')";
    // Serves PIS and COFINS alike; ids must hold the five tag names in the order code, base, rate,
    // quantity, unit value. Codes 01, 02 and those outside the list get base and rate, 03 gets
    // quantity and unit value, and 04 or 06 to 09 get the code alone, the rest being null and so
    // omitted. A rate of 1.65 is divided to 0.0165 before F4 formats it.
    auto pis = [&](const std::string& p, const std::vector<const char*>& ids) {
        const std::string cst = "i." + p + "_cst";
        const std::string base = "(" + cst + " IN ('01', '02') OR " + cst + " " + fora + ")";
        return cst + " " + ids[0] + ", CASE WHEN " + base + " THEN " + F2("i." + p + "_base_calculo") + " END " + ids[1] +
               ", CASE WHEN " + base + " THEN " + F4("i." + p + "_aliquota / 100") + " END " + ids[2] + ", CASE WHEN " +
               cst + " = '03' THEN " + F4("i.quantidade") + " END " + ids[3] + ", CASE WHEN " + cst + " = '03' THEN " +
               F4("i." + p + "_valor") + " END " + ids[4] + ", ";
    };
    const std::string desc = "NVL(i.valor_desconto, 0) + NVL(i.valor_desconto_venda, 0)";
    const std::string acr = "NVL(i.valor_acrescimo, 0) + NVL(i.valor_acrescimo_venda, 0)";
    // True when discount and surcharge are both zero, and then neither tag is written. A discount
    // of 1.50 with no surcharge writes both, the surcharge as a formatted zero.
    const std::string ambos = "(" + desc + " = 0 AND " + acr + " = 0)";
    // The item number is a rank, not the stored sequence: rows with sequencial_ins 5, 9 and 12
    // become items 1, 2 and 3. This needs distinct sequences within a coupon, and the final ORDER
    // BY keeps the lines in the same order as the numbers.
    return "SELECT (SELECT COUNT(*) FROM kodru_pdv.cupom_item j WHERE j.id_cupom = i.id_cupom "
           "         AND j.sequencial_ins <= i.sequencial_ins) nItem_H02, "
           "i.codigo_produto cProd_I02, NULL cEAN_I03, pr.descricao xProd_I04, "
           "CASE WHEN cf.ncm = '99' THEN '99' ELSE LPAD(TRIM(REPLACE(cf.ncm, '.', '')), 8, '0') END NCM_I05, "
           "LPAD(REPLACE(cf.cest, '.', ''), 7, '0') CEST_I05C, i.codigo_natureza_operacao CFOP_I06, pr.unidade uCom_I07, " +
           F4("i.quantidade") + " qCom_I08, " + F2("i.valor_unitario") + " vUnCom_I09, 'A' indRegra_I11, "
           "CASE WHEN " + ambos + " THEN NULL ELSE " + F2(desc) + " END vDesc_I12, "
           "CASE WHEN " + ambos + " THEN NULL ELSE " + F2(acr) + " END vOutro_I13, " +
           F2("CASE WHEN i.valor_tributos_aproximado > 0 THEN i.valor_tributos_aproximado ELSE i.valor_total_tributos END") +
           " VITEM12741_M02, "
           "CASE WHEN i.origem = 9 THEN 0 ELSE i.origem END Orig_N06, "
           "CASE WHEN i.icms_cst NOT IN ('101', '102', '201', '202', '500', '900') THEN SUBSTR(i.icms_cst, 2, 2) END CST_N07, "
           "CASE WHEN SUBSTR(i.icms_cst, 2, 2) IN ('00', '20', '90') THEN " + F2("i.icms_aliquota") + " END pICMS_N08, "
           "CASE WHEN i.icms_cst IN ('101', '102', '201', '202', '500', '900') THEN SUBSTR(i.icms_cst, 2, 2) END CSOSN_N10, " +
           pis("pis", {"CST_Q07", "vBC_Q08", "pPIS_Q09", "qBCProd_Q11", "vAliqProd_Q12"}) +
           pis("cofins", {"CST_S07", "vBC_S08", "pCOFINS_S09", "qBCProd_S11", "vAliqProd_S12"}) +
           "NULL infAdProd_V01, '#FIM TAGS#' FIM "
           "FROM kodru_pdv.cupom_item i, kodru_pdv.produto pr, kodru_pdv.classificacao_fiscal cf "
           "WHERE i.id_cupom = :id_cupom AND pr.codigo_produto(+) = i.codigo_produto "
           "AND cf.sequencial_classificacao(+) = pr.sequencial_classificacao ORDER BY i.sequencial_ins";
}

// Joins three kinds of receipt: card operations that have a CRT record and no CNC one, manual
// receipts with a code other than 01, and manual receipts with code 01. The last adds the change
// back, so a receipt of 47.00 with 3.00 change is sent as 50.00. The ordem column sits after FIM,
// so it sorts the rows without reaching the document.
std::string SqlTagsRecebCupom() {
    auto linhas = [](const std::string& valor, const std::string& condicao) {
        return "SELECT f.codigo_forma_pgto_sefaz cMP_WA03, " + F2(valor) + " vMP_WA04, NULL cAdmC_WA05, "
               "'#FIM TAGS#' FIM, r.id_cupom_recebimento ordem "
               "FROM kodru_pdv.cupom_recebimento r, kodru_pdv.cupom c, kodru_pdv.forma_pagamento f "
               "WHERE r.id_cupom = :id_cupom AND c.id_cupom = r.id_cupom "
               "AND f.codigo_forma_pagamento = r.codigo_forma_pagamento AND " + condicao;
    };
    const std::string tef =
        "r.origem = 'T' AND EXISTS (SELECT 1 FROM kodru_pdv.tef_operacao t WHERE t.id_cupom_recebimento = "
        "r.id_cupom_recebimento AND t.tipo = 'CRT') AND NOT EXISTS (SELECT 1 FROM kodru_pdv.tef_operacao t WHERE "
        "t.id_cupom_recebimento = r.id_cupom_recebimento AND t.tipo = 'CNC')";
    const std::string manual = "NVL(r.origem, 'M') = 'M'";
    const std::string naoDinheiro = "NVL(f.codigo_forma_pgto_sefaz, ' ') <> '01'";
    return "SELECT * FROM (" + linhas("r.valor", tef + " AND " + naoDinheiro) + " UNION ALL " +
           linhas("r.valor", manual + " AND " + naoDinheiro) + " UNION ALL " +
           linhas("r.valor + NVL(c.valor_troco, 0)", manual + " AND f.codigo_forma_pgto_sefaz = '01'") +
           ") ORDER BY ordem";
}

// The field lines of the current row, up to the column named FIM.
void CamposSAT(TStringList& lista, TDataSet& q) {
    // Null columns are skipped, while a blank one gives a line with an empty value. Accents are
    // replaced and line breaks joined before the value is added, since the document holds one
    // field per line and a break inside a description would start a new one. Columns placed after
    // FIM are for sorting and stay out.
    for (int i = 0; i < q.FieldCount(); ++i) {
        TField* f = q.Fields.Fields(i);
        if (AnsiUpperCase(f->FieldName) == "FIM") break;
        if (f->IsNull()) continue;
        lista.Add(f->FieldName + "=" + Trim(JuntaLinhas(TF_SAT::ReplaceCaracteres(f->AsString()))));
    }
}

// Fields of a reply by position (0-based), each up to the next separator.
std::vector<std::string> Campos(const std::string& r, const std::string& d) {
    // With ";" the text "A;;C;" gives "A", "", "C" and "", so empty fields keep their positions.
    // The delimiter must not be empty: the search would match at the same spot forever.
    // ExigeDelimitador rules that out before the readers come here.
    std::vector<std::string> out;
    size_t i = 0;
    while (true) {
        size_t p = r.find(d, i);
        if (p == std::string::npos) {
            out.push_back(r.substr(i));
            break;
        }
        out.push_back(r.substr(i, p - i));
        i = p + d.size();
    }
    return out;
}

// The rest of the reply from the separator after field n (the separator included).
std::string Resto(const std::string& r, const std::string& d, int n) {
    // For "P;K;06000;ok;more" and n = 2 the loop steps past P and K, and the final search finds
    // the separator after 06000, giving ";ok;more". Too few separators give an empty string.
    size_t i = 0;
    for (int k = 0; k < n; ++k) {
        size_t p = r.find(d, i);
        if (p == std::string::npos) return std::string();
        i = p + d.size();
    }
    size_t p = r.find(d, i);
    return p == std::string::npos ? std::string() : r.substr(p);
}

std::string Campo(const std::vector<std::string>& c, size_t i) { return i < c.size() ? c[i] : std::string(); }

}  // namespace

// Matches the table entries as byte sequences, trying them just where a byte is 0x80 or above, so
// plain ASCII is copied directly: "São Nº" becomes "Sao N.". A byte that starts no entry is copied
// unchanged and the scan moves on by one.
std::string TF_SAT::ReplaceCaracteres(const std::string& texto) {
    static const std::pair<const char*, const char*> trocas[] = {
        {"á", "a"}, {"à", "a"}, {"â", "a"}, {"ã", "a"}, {"é", "e"}, {"è", "e"}, {"ê", "e"}, {"í", "i"}, {"ì", "i"},
        {"î", "i"}, {"ó", "o"}, {"ò", "o"}, {"ô", "o"}, {"õ", "o"}, {"ú", "u"}, {"ù", "u"}, {"û", "u"}, {"ç", "c"},
        {"Á", "A"}, {"À", "A"}, {"Â", "A"}, {"Ã", "A"}, {"É", "E"}, {"È", "E"}, {"Ê", "E"}, {"Ë", "E"}, {"Í", "I"},
        {"Ì", "I"}, {"Î", "I"}, {"Ó", "O"}, {"Ò", "O"}, {"Ô", "O"}, {"Õ", "O"}, {"Ú", "U"}, {"Ù", "U"}, {"Û", "U"},
        {"Ü", "U"}, {"Ç", "C"}, {"º", "."}, {"ª", "."}};
    std::string out;
    out.reserve(texto.size());
    for (size_t i = 0; i < texto.size();) {
        bool trocou = false;
        if (static_cast<unsigned char>(texto[i]) >= 0x80)
            for (const auto& [de, para] : trocas) {
                const size_t n = std::char_traits<char>::length(de);
                if (texto.compare(i, n, de) == 0) {
                    out += para;
                    i += n;
                    trocou = true;
                    break;
                }
            }
        if (!trocou) out += texto[i++];
    }
    return out;
}

// The id is kept as plain digits because it serves later both as the document's IdIntegracao and
// as the consultation's filter. The checks run in a fixed order and the first missing setting
// throws, so no object exists with incomplete settings.
TSAT::TSAT(double id_cupom, TTipoConexao tipoConexao) : FTipoConexao(tipoConexao) {
    FIdCupom = FormatFloat("0", id_cupom);
    QueryPtr q = Consulta(tipoConexao, SqlCupom());
    q->ParamByName("id_cupom")->SetValue(Variant(id_cupom));
    q->Open();
    FPortaSat = Txt(*q, "SAT_PORTA");
    FIpSat = Txt(*q, "SAT_IP");
    FSequencialPDV = q->IsEmpty() ? 0 : q->FieldByName("SEQUENCIAL_PDV")->AsFloat();
    FNumeroCupom = Txt(*q, "NUMERO_CUPOM");
    // Read without Txt, which trims: a delimiter consisting of a blank would otherwise come out
    // empty and be refused below as not configured.
    FDelimitador = q->IsEmpty() ? std::string() : q->FieldByName("SAT_DELIMITADOR")->AsString();
    FNomeImpressora = Txt(*q, "NFCE_IMPRESSORA");
    FSerie = Txt(*q, "SAT_SERIE");
    FFormaImpressao = Txt(*q, "FORMA_IMPRESSAO");
    if (FPortaSat.empty() || FIpSat.empty())
        throw Exception("Os parâmetros de comunicação do SAT não estão informados na Tela Parametros de PDV, aba SAT.");
    if (FDelimitador.empty())
        throw Exception("O delimitador de campo utilizado na leitura do arquivo de retorno não está configurado na "
                        "kodru_pdv.parametros campo sat_delimitador.");
    if (Txt(*q, "CNPJ_SOFTWARE_HOUSE").empty()) throw Exception("O CNPJ da Software House não está parametrizado.");
    if (Txt(*q, "SAT_VERSAO").empty()) throw Exception("A versão do SAT utilizado não está parametrizada.");
    if (Txt(*q, "SAT_ID_MODELO_DOCUMENTO").empty())
        throw Exception("O modelo de documento utilizado para o SAT não está parametrizado.");
    if (Txt(*q, "SAT_SIGN_AC").empty()) throw Exception("A assinatura do SAT não está parametrizada.");
    // Address checks apply when the CPF is not the eleven-zero one. State and city come from the
    // postal code lookup, so an unregistered code is reported at the first of them.
    if (q->FieldByName("INFORMADO_CLIENTE")->AsInteger() == 1) {
        if (Txt(*q, "CLI_UF").empty())
            throw Exception("A UF do cliente não foi informada. Por favor verifique se o CEP do cliente está cadastrado.");
        if (Txt(*q, "CLI_MUNI").empty())
            throw Exception("O município do cliente não foi informado. Por favor verifique se o município está informado "
                            "no cadastro do cliente.");
        if (Txt(*q, "CLI_BAIRRO").empty())
            throw Exception("O bairro do cliente não foi informado. Por favor verifique se o bairro está informado no "
                            "cadastro do cliente.");
        if (Txt(*q, "CLI_END").empty())
            throw Exception("O endereço do cliente não foi informado. Por favor verifique se o endereço está informado "
                            "no cadastro do cliente.");
    }
    LeCredenciais(q->FieldByName("CODIGO_EMPRESA")->AsInteger(), tipoConexao);
}

// FIdCupom stays empty here, so sending and consulting, which identify the coupon by it, belong to
// the other constructor. Printing works by access key and needs just the settings read here.
TSAT::TSAT(double sequencialPDV) {
    QueryPtr q = Consulta(tcDBE, "SELECT sat_porta, sat_ip, sequencial_pdv, nfce_impressora, sat_serie, forma_impressao, "
                                 "codigo_empresa FROM kodru_pdv.pdv WHERE sequencial_pdv = :pdv");
    q->ParamByName("pdv")->SetValue(Variant(sequencialPDV));
    q->Open();
    FPortaSat = Txt(*q, "SAT_PORTA");
    FIpSat = Txt(*q, "SAT_IP");
    FSequencialPDV = sequencialPDV;
    FNomeImpressora = Txt(*q, "NFCE_IMPRESSORA");
    FSerie = Txt(*q, "SAT_SERIE");
    FFormaImpressao = Txt(*q, "FORMA_IMPRESSAO");
    if (FPortaSat.empty() || FIpSat.empty())
        throw Exception("Os parâmetros de comunicação do SAT não estão informados na Tela Parametros de PDV, aba SAT.");
    LeCredenciais(q->FieldByName("CODIGO_EMPRESA")->AsInteger(), tcDBE);
}

void TSAT::LeCredenciais(int empresa, TTipoConexao tipo) {
    QueryPtr q = Consulta(tipo, "SELECT KODRU_PDV.SO_NUMERO(e.cgc) cnpj, p.edoc_grupo, p.edoc_usuario, p.edoc_senha, "
                                "p.sat_delimitador FROM kodru_pdv.parametros p, kodru_pdv.empresa e "
                                "WHERE p.codigo_empresa = :e AND e.codigo_empresa(+) = p.codigo_empresa");
    q->ParamByName("e")->SetAsInteger(empresa);
    q->Open();
    if (FDelimitador.empty() && !q->IsEmpty()) FDelimitador = q->FieldByName("SAT_DELIMITADOR")->AsString();
    auto c = [](const std::string& v) { return TClienteManagerEdoc::Codifica(v); };
    // Must be filled before the first request, since Envia copies it into each one. EDOC_SENHA
    // bypasses Txt, so blanks at its ends are kept as part of the value.
    cookie_ = "ManagerAPIWeb=cnpj=" + c(Txt(*q, "CNPJ")) + "&grupo=" + c(Txt(*q, "EDOC_GRUPO")) + "&usuario=" +
              c(Txt(*q, "EDOC_USUARIO")) + "&senha=" +
              c(q->IsEmpty() || q->FieldByName("EDOC_SENHA")->IsNull() ? std::string()
                                                                     : q->FieldByName("EDOC_SENHA")->AsString()) +
              ";";
}

std::string TSAT::Get(const std::string& caminho) const { return Envia(true, caminho, ""); }

std::string TSAT::Post(const std::string& caminho, const std::string& texto) const { return Envia(false, caminho, texto); }

// Shared by Get and Post. The time limits are held in seconds and converted to milliseconds here.
// Post encodes the whole text, so callers pass it unencoded, whereas the path is used as given and
// callers must encode its values themselves. A non-success status throws and its body is not
// returned.
std::string TSAT::Envia(bool get, const std::string& caminho, const std::string& texto) const {
    vs::net::THttpRequest req;
    req.Method = get ? "GET" : "POST";
    req.Url = "http://" + FIpSat + ":" + FPortaSat + caminho;
    req.ConnectTimeoutMs = TClienteManagerEdoc::TempoConexaoPadrao * 1000;
    req.TimeoutMs = TClienteManagerEdoc::TempoRespostaPadrao * 1000;
    if (!get) req.Body = TClienteManagerEdoc::Codifica(texto);
    req.SetHeader("Accept", "*/*");
    req.SetHeader("Content-Type", "text/html");
    req.SetHeader("Content-Language", "pt-br");
    req.SetHeader("Cookie", cookie_);
    vs::net::THttpResponse r;
    try {
        r = vs::net::THttpClient().Send(req);
    } catch (const vs::net::ENetTimeout&) {
        throw Exception("Atenção! O serviço do SAT não respondeu dentro do tempo configurado (" +
                        std::to_string(TClienteManagerEdoc::TempoRespostaPadrao) + " segundos).");
    }
    if (!r.IsSuccess())
        throw Exception("HTTP/1.1 " + std::to_string(r.StatusCode) + (r.StatusText.empty() ? "" : " " + r.StatusText));
    return r.Body;
}

// The word is looked for in any case and anywhere in the reply. With ";" as delimiter
// "EXCEPTION;E1;no paper" throws " no paper"; with fewer than two separators the message is a
// single blank. Callers run this before a reader, so an error is not parsed as fields.
void TSAT::VerificaExcecaoSat(const std::string& retorno) const {
    if (AnsiUpperCase(retorno).find("EXCEPTION") == std::string::npos) return;
    std::string resto;
    size_t p = retorno.find(FDelimitador);
    if (p != std::string::npos) {
        size_t q = retorno.find(FDelimitador, p + FDelimitador.size());
        if (q != std::string::npos) resto = retorno.substr(q + FDelimitador.size());
    }
    throw Exception(" " + resto);
}

namespace {
// Stops the readers before Campos sees an empty delimiter. A reply without the separator is
// reported as a configuration mismatch between this system and the service.
void ExigeDelimitador(const std::string& r, const std::string& d) {
    if (d.empty() || r.find(d) == std::string::npos)
        throw Exception("O Delimitador de arquivo, para documentos do tipo CFE, configurado no sitema está diferente do "
                        "Delimitador configurado no NeverStop, por favor verifique.");
}
}  // namespace

// "P1;K1;06000;ok" sets protocol P1, key K1, status 06000 and description ";ok"; the description
// keeps its leading separator and any further fields.
void TSAT::LeRetornoEnvioSat(const std::string& r) {
    ExigeDelimitador(r, FDelimitador);
    const auto c = Campos(r, FDelimitador);
    FProtocolo = Campo(c, 0);
    FChave = Campo(c, 1);
    FStat = Campo(c, 2);
    FDescricao = Resto(r, FDelimitador, 2);
}

// This reply has no key field, so the status is one position earlier than in the send reply and
// FChave keeps its earlier value.
void TSAT::LeRetornoCancelamentoSat(const std::string& r) {
    ExigeDelimitador(r, FDelimitador);
    const auto c = Campos(r, FDelimitador);
    FProtocolo = Campo(c, 0);
    FStat = Campo(c, 1);
    FDescricao = Resto(r, FDelimitador, 1);
}

void TSAT::LeRetornoConsultaSat(const std::string& r) {
    ExigeDelimitador(r, FDelimitador);
    const auto c = Campos(r, FDelimitador);
    FChave = Campo(c, 0);
    FStat = Campo(c, 2);
    const std::string data = Trim(Campo(c, 4));
    // Turns "2024-03-05" into "05/03/2024", the form that the TO_DATE in AtualizaCupom expects. A
    // text shorter than ten characters is kept as received.
    FDataEmissao = data.size() >= 10 ? data.substr(8, 2) + "/" + data.substr(5, 2) + "/" + data.substr(0, 4) : data;
    FHoraEmissao = Trim(Campo(c, 5));
    FNumeroCupomConsulta = Campo(c, 6);
    FDescricao = Campo(c, 9);
}

// The order is part of the format: INCLUIR, the header tags, a framed block for each item, a
// framed block for each payment, then SALVAR. The list is cleared first, so the same rCFe can be
// generated again without doubled lines.
void TSAT::GerarTX2Sat(int, TNFCe& rCFe, TDataSet* q_Parametros, TRichEdit*) {
    rCFe.NFCe.Clear();
    rCFe.NFCe.Add("Formato=tx2");
    rCFe.NFCe.Add("IdIntegracao=" + FIdCupom);
    rCFe.NFCe.Add("INCLUIR");
    const Variant id(StrToFloatDef(FIdCupom, 0));
    QueryPtr h = Consulta(FTipoConexao, SqlTagsSAT());
    h->ParamByName("id_cupom")->SetValue(id);
    h->Open();
    if (!h->IsEmpty()) CamposSAT(rCFe.NFCe, *h);
    QueryPtr it = Consulta(FTipoConexao, SqlTagsSatItem());
    it->ParamByName("id_cupom")->SetValue(id);
    it->Open();
    for (it->First(); !it->Eof(); it->Next()) {
        rCFe.NFCe.Add("INCLUIRITEM");
        CamposSAT(rCFe.NFCe, *it);
        rCFe.NFCe.Add("SALVARITEM");
    }
    QueryPtr pg = Consulta(FTipoConexao, SqlTagsRecebCupom());
    pg->ParamByName("id_cupom")->SetValue(id);
    pg->Open();
    for (pg->First(); !pg->Eof(); pg->Next()) {
        rCFe.NFCe.Add("INCLUIRPARTE=PAGAMENTO");
        CamposSAT(rCFe.NFCe, *pg);
        rCFe.NFCe.Add("SALVARPARTE=PAGAMENTO");
    }
    if (q_Parametros && Txt(*q_Parametros, "FORMA_IMPRESSAO") == "E" && !Txt(*q_Parametros, "NFCE_IMPRESSORA").empty())
        rCFe.NFCe.Add("Impressora=" + Txt(*q_Parametros, "NFCE_IMPRESSORA"));
    rCFe.NFCe.Add("SALVAR");
}

void TSAT::GravaTX2Cupom(const std::string& tx2) {
    try {
        QueryPtr q = Consulta(FTipoConexao, "BEGIN UPDATE kodru_pdv.cupom SET txt2 = :txt2 WHERE id_cupom = :id_cupom; "
                                            "COMMIT; END;");
        q->ParamByName("txt2")->SetAsMemo(tx2);
        q->ParamByName("id_cupom")->SetValue(Variant(StrToFloatDef(FIdCupom, 0)));
        q->ExecSQL();
    } catch (const std::exception& e) {
        throw Exception("Erro ao atualizar o TX2!\r\n" + std::string(e.what()));
    }
}

TRetornoManager TSAT::enviarCFESat(int vExisteCST900, TNFCe& rCFe, TDataSet* q_Parametros, TRichEdit* mmFita) {
    try {
        GerarTX2Sat(vExisteCST900, rCFe, q_Parametros, mmFita);
        const std::string tx2 = textoTX2(rCFe.NFCe);
        const std::string r = Post("/ManagerAPIWeb/nfce/envia", tx2);
        // Stored after the post but before the reply is judged, so a coupon the SAT refuses still
        // has the text that was sent. A post that throws stores nothing.
        GravaTX2Cupom(tx2);
        VerificaExcecaoSat(r);
        if (Trim(r).empty()) throw Exception("Problema ao Enviar CFe ao SAT: O retorno não foi preenchido pelo SAT");
        LeRetornoEnvioSat(r);
        if (FStat != "06000") throw Exception("Problema ao Enviar CFe ao SAT: " + r);
        // The send reply carries neither the number nor the date, so a consultation fetches them
        // and updates the coupon. Printing follows, so a failure there finds the authorised state
        // already recorded.
        TRetornoManager res = ConsultarCFeSAT();
        ImprimirCFE(res.chaveAcesso);
        return res;
    } catch (const std::exception& e) {
        throw Exception("Ocorreu um erro ao enviar o CF-e ao SAT. Segue abaixo o erro retornado.\r\n" +
                        std::string(e.what()));
    }
}

TRetornoManager TSAT::ConsultarCFeSAT() {
    const std::string r = Get("/ManagerAPIWeb/nfce/consultaoffline?consulta=sat&filtro=idintegracao=" + FIdCupom);
    if (Trim(r).empty()) throw Exception("Problema ao Consultar CFe no SAT: O retorno não foi preenchido pelo SAT");
    // Tested before the general exception check and thrown as its own type, so a direct caller can
    // tell an unknown coupon from a service failure.
    if (AnsiUpperCase(r).find("NENHUM REGISTRO FOI ENCONTRADO") != std::string::npos)
        throw TRegistroNaoEncontrado("O Cupom Consultado não foi encontrado no SAT.");
    VerificaExcecaoSat(r);
    LeRetornoConsultaSat(r);
    TRetornoManager res;
    res.id_documento = StrToFloatDef(FIdCupom, 0);
    res.numero_documento = FNumeroCupomConsulta;
    res.chaveAcesso = FChave;
    // These two statuses are the ones translated. With another status situacao stays empty and
    // AtualizaCupom returns without writing.
    if (FStat == "06000") {
        res.situacao = "A";
        res.codigoRetorno = "100";
        res.descricaoRetorno = "Autorizado o uso da CFe pelo SAT.";
    } else if (FStat == "07000") {
        res.situacao = "C";
        res.codigoRetorno = "101";
        res.descricaoRetorno = "Cancelamento Homologado pelo SAT.";
    }
    res.dataAutorizacao = Trim(FDataEmissao + " " + FHoraEmissao);
    AtualizaCupom(res);
    return res;
}

void TSAT::AtualizaCupom(const TRetornoManager& r) {
    // A status the SAT does not name leaves the coupon's state as it was (an empty state would
    // erase it and hide the coupon from every later resend).
    if (r.situacao.empty()) return;
    try {
        // Consulting twice changes the row once: the WHERE skips a coupon already in that state,
        // with NVL making a null state count as different. The authorisation date is set for state
        // A and just when still null, so a later cancellation keeps it. The COMMIT in the block
        // also ends whatever transaction is open on that connection.
        QueryPtr q = Consulta(FTipoConexao,
                              "BEGIN UPDATE KODRU_PDV.CUPOM SET situacao = :situacao, chave_acesso = :chave, "
                              "numero_documento = :numero, serie_nfe = :serie, "
                              "data_autorizacao = CASE WHEN :situacao = 'A' THEN NVL(data_autorizacao, "
                              "TO_DATE(:data, 'DD/MM/YYYY HH24:MI:SS')) ELSE data_autorizacao END "
                              "WHERE id_cupom = :id_cupom AND NVL(situacao, ' ') <> :situacao; COMMIT; END;");
        q->ParamByName("situacao")->SetAsString(r.situacao);
        q->ParamByName("chave")->SetAsString(r.chaveAcesso);
        q->ParamByName("numero")->SetValue(Trim(r.numero_documento).empty() ? Variant() : Variant(Trim(r.numero_documento)));
        q->ParamByName("serie")->SetAsString(FSerie);
        q->ParamByName("data")->SetValue(r.dataAutorizacao.empty() ? Variant() : Variant(r.dataAutorizacao));
        q->ParamByName("id_cupom")->SetValue(Variant(StrToFloatDef(FIdCupom, 0)));
        q->ExecSQL();
    } catch (const std::exception& e) {
        throw Exception("Falha ao atualizar o cupom! " + std::string(e.what()));
    }
}

// Returns the outcome without writing the coupon; the state is stored by ConsultarCFeSAT. When the
// status is not 07000, situacao stays empty and the description carries the status and message, so
// callers should test situacao.
TRetornoManager TSAT::CancelarCFESAT(const std::string& Chave_Acesso, const std::string&) {
    const std::string r = Post("/ManagerAPIWeb/nfce/cancela", "chavenota=" + Chave_Acesso);
    VerificaExcecaoSat(r);
    LeRetornoCancelamentoSat(r);
    TRetornoManager res;
    res.id_documento = StrToFloatDef(FIdCupom, 0);
    res.chaveAcesso = Chave_Acesso;
    if (FStat == "07000") {
        res.situacao = "C";
        res.descricaoRetorno = FDescricao;
    } else {
        res.descricaoRetorno = "\r\n Problema ao Cancelar CFe pelo SAT. \r\n" + FStat + ": " + FDescricao;
    }
    return res;
}

// With "E" the service prints on its own side, on the named printer if one is set, and its reply
// is returned. Otherwise the service gives a PDF address, which is downloaded to the temporary
// folder and printed through the shell; the address is returned even if the download failed.
std::string TSAT::ImprimirCFE(const std::string& chaveAcesso) {
    const std::string chave = TClienteManagerEdoc::Codifica(chaveAcesso);
    if (FFormaImpressao == "E") {
        return Get("/ManagerAPIWeb/nfce/imprime?ChaveNota=" + chave + "&Url=0&ModoImpressao=impressora" +
                   (FNomeImpressora.empty() ? std::string() : "&Impressora=" + TClienteManagerEdoc::Codifica(FNomeImpressora)) +
                   "&quantidade=1");
    }
    const std::string url = Trim(Get("/ManagerAPIWeb/nfce/imprime?ChaveNota=" + chave + "&Url=1&ModoImpressao=PDF"));
    const std::string arquivo = PastaTemporaria() + chaveAcesso + ".pdf";
    if (BaixaArquivoURL(url, arquivo)) ShellExecute(nullptr, "print", arquivo, "", "", SW_HIDE);
    return url;
}

bool BaixaArquivoURL(const std::string& url, const std::string& arquivo) {
    const std::string u = AnsiUpperCase(url.substr(0, 8));
    if (u.rfind("HTTP://", 0) != 0 && u.rfind("HTTPS://", 0) != 0) return false;
    try {
        vs::net::THttpRequest req;
        req.Url = url;
        req.ConnectTimeoutMs = TClienteManagerEdoc::TempoConexaoPadrao * 1000;
        req.TimeoutMs = TClienteManagerEdoc::TempoRespostaPadrao * 1000;
        vs::net::THttpResponse r = vs::net::THttpClient().Send(req);
        if (!r.IsSuccess()) return false;
        std::ofstream f(arquivo, std::ios::binary | std::ios::trunc);
        if (!f) return false;
        f.write(r.Body.data(), static_cast<std::streamsize>(r.Body.size()));
        return static_cast<bool>(f);
    } catch (const std::exception&) {
        return false;
    }
}
