/*
 * Picks the tax rule that applies to an inbound line and works out its DIFAL, with the decisions
 * made in SQL. The ICMS, IPI and PIS/COFINS lookups hand their conditions, strongest first, to one
 * query builder, bind the line's values and return the winning row as a vector read by position.
 * The DIFAL form comes from a chain of rule, classification exception and supplier, where a later
 * source is queried only if the earlier ones found no row. That form then goes, with the rates and
 * the goods value, to the database package that computes base and value. Apart from the
 * configuration reads, each step runs its own query, and no state is kept here between calls.
 */
#include "src/invoice_items/ConsultaItem.h"
#include "src/invoice_items/U_RegraImpostoEntrada.h"

#include <memory>

#include "platform/data/DBTables.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"
#include "src/core/Rotinas.h"
#include "src/core/U_KODRU.h"
#include "src/invoice_items/LinhaItem.h"

namespace {

using vs::itens::Consulta;
using vs::itens::QueryPtr;

// Whole-day validity of a rule on the entry date; both ends inclusive, an empty end open.
const char* const kValidade =
    " AND (p.data_inicial IS NULL OR TRUNC(p.data_inicial) <= TRUNC(:data_entrada))"
    " AND (p.data_final IS NULL OR TRUNC(p.data_final) >= TRUNC(:data_entrada))";

// The union of the priority blocks, ordered, first row only, listing Colunas from `regra`.
std::string Ladder(const std::string& Colunas, const std::string& Tabela, const std::string& Comum,
                   const std::vector<std::string>& Condicoes) {
    // Comum must bring its own leading AND, while the entries of Condicoes must not, since the AND
    // before them is added here. These texts go into the statement as they are, so values of the
    // line belong in parameters.
    std::string uniao;
    for (size_t i = 0; i < Condicoes.size(); ++i) {
        if (i) uniao += "\n UNION ALL\n";
        // The position in Condicoes is the priority: the first entry gets 1 and wins. A rule that
        // fits several entries appears once for each, for example with 2 and 5, and its best
        // number decides.
        uniao += " SELECT p.*, " + std::to_string(i + 1) + " prioridade FROM " + Tabela +
                 " p WHERE p.sequencial_categoria_entrada = :sequencial_categoria_entrada" + Comum + " AND " +
                 Condicoes[i] + kValidade;
    }
    // The row limit sits outside the ordered subquery because Oracle assigns rownum before ORDER
    // BY at the same level; inside, it would keep an arbitrary row. Two rules with the same
    // priority are not ordered further, so which one is returned is not defined.
    return "SELECT /*PRG #1757*/ " + Colunas + "\n  FROM (SELECT * FROM (\n" + uniao +
           "\n ) ORDER BY prioridade) regra\n WHERE rownum <= 1";
}

TRetornaRegra Resultado(TQuery& q) {
    q.Open();
    // Without a rule the vector has a single element, so callers must ask RegraEncontrada before
    // they read any position above 0.
    if (q.IsEmpty()) return {Variant(0)};
    TRetornaRegra r(q.FieldCount());
    for (int i = 0; i < q.FieldCount(); ++i) r[i] = q.Fields[i]->Value();
    return r;
}

// Binds the two parameters that each block built by Ladder contains. The time of day is cut off,
// in line with the whole-day comparison in kValidade.
void Comuns(TQuery& q, int Categoria, TDateTime DataEntrada) {
    q.ParamByName("sequencial_categoria_entrada")->SetAsInteger(Categoria);
    q.ParamByName("data_entrada")->SetAsDateTime(static_cast<double>(Trunc(DataEntrada)));
}

}  // namespace

namespace {
// The day the automatic entry taxes start (Null when off); empty without the settings' row.
std::vector<Variant> InicioImpostoEntradaAutomatico() {
    return CamposNoPasseio("KODRU.CONFIG_KODRU", "", Variant::Null(), {"INICIO_IMPOSTO_ENTRADA_AUTO"});
}
}  // namespace

bool ImpostoEntradaAutomaticoAtivo() {
    const std::vector<Variant> c = InicioImpostoEntradaAutomatico();
    // A missing configuration row and a null start day both mean switched off.
    return !c.empty() && !c[0].IsNull();
}

Variant DataInicioImpostoEntradaAutomatico() {
    const std::vector<Variant> c = InicioImpostoEntradaAutomatico();
    if (c.empty()) return Variant::Null();
    // The zero date stands for a row without a start day, the case in which
    // ImpostoEntradaAutomaticoAtivo reports off for a null column. Ask for the switch first;
    // compared by itself, the zero date would look like a start long past.
    return Variant(c[0].IsNullOrEmpty() ? TDateTime(0) : c[0].AsDateTime());
}

bool ImpostoEntradaAutomaticoEmVigor(TDateTime DataDocumento) {
    // Switched on is a start day given: one read answers both.
    const std::vector<Variant> c = InicioImpostoEntradaAutomatico();
    if (c.empty() || c[0].IsNull()) return false;
    // Compares whole days: with a start day stored as 14:00, a document of 08:00 on that same day
    // is already in force, and one of the evening before is not.
    return Trunc(DataDocumento) >= Trunc(c[0].AsDateTime());
}

bool RegraEncontrada(const TRetornaRegra& Regra) {
    // The order of the tests matters: element 0 exists only in a non-empty vector, and it is read
    // as a number only when it holds something. The {0} of a failed search ends at the last test.
    return !Regra.empty() && !Regra[0].IsNullOrEmpty() && Regra[0].AsFloat() > 0;
}

// Tries eight combinations, from all three attributes equal down to a rule that sets none. With
// two attributes set, natureza with enquadramento comes first, then natureza with classification,
// then enquadramento with classification; with one, natureza, classification, enquadramento. For a
// line with natureza 2, enquadramento 3 and classification 50, a rule for 2 and 50 (priority 3)
// beats one for 3 and 50 (priority 4). Both states and the category must match in every case.
TRetornaRegra RetornaRegraICMS(int Categoria, const std::string& UfOrigem, const std::string& UfDestino, int Natureza,
                               int Enquadramento, int ClassificacaoFiscal, TDateTime DataEntrada) {
    const std::string nat = "p.natureza_estabelecimento = :natureza_estabelecimento";
    const std::string enq = "p.enquadramento_estabelecimento = :enquadramento_estabelecimento";
    const std::string cls = "p.id_classificacao_fiscal = :id_classificacao_fiscal";
    // The sem conditions accept a rule whose attribute is null or 0, that is, one that does not
    // restrict it. Without them a general rule could also claim a block meant for specific ones.
    const std::string semNat = "NVL(p.natureza_estabelecimento, 0) = 0";
    const std::string semEnq = "NVL(p.enquadramento_estabelecimento, 0) = 0";
    const std::string semCls = "NVL(p.id_classificacao_fiscal, 0) = 0";
    auto e = [](const std::string& a, const std::string& b, const std::string& c) { return a + " AND " + b + " AND " + c; };
    // The column list must stay in the order of TRegraIcms, because Resultado copies by position:
    // aliquota is the eleventh column and is read as riAliquota, 10. A column inserted in the
    // middle would shift all later ones without an error.
    QueryPtr q = Consulta(Ladder(
        "regra.id_parametro_imp_ent_icms, regra.sequencial_categoria_entrada, regra.uf_origem, regra.uf_destino,"
        " regra.natureza_estabelecimento, regra.enquadramento_estabelecimento, regra.data_inicial, regra.data_final,"
        " regra.codigo_natureza_operacao, regra.codigo_situacao_tributaria, regra.aliquota, regra.aliquota_reducao,"
        " regra.perc_st_interno, regra.perc_st_mva, regra.perc_st_reducao, regra.aliquota_diferimento,"
        " regra.usuario_criacao, regra.data_criacao, regra.usuario_alteracao, regra.data_alteracao,"
        " regra.id_classificacao_fiscal, regra.aliquota_diferencial, regra.credita_icms, regra.credita_icms_st,"
        " regra.credita_diferencial_aliquota, regra.formato_icms_st_retido, regra.aliquota_origem,"
        " regra.aliquota_icms_interno, regra.motivo_reducao_ad_rem MOTREDADREM,"
        " CASE WHEN regra.codigo_situacao_tributaria = '015' THEN regra.aliquota ELSE 0 END ADREMICMSRETEN,"
        " regra.aliquota_ad_rem_icms_ret_ant ADREMICMSRET, regra.aliquota_destino PERCENTUAL_DESTINO",
        "KODRU_FIS.PARAMETRO_IMP_ENT_ICMS", " AND p.uf_origem = :uf_origem AND p.uf_destino = :uf_destino",
        {e(nat, enq, cls), e(nat, enq, semCls), e(nat, semEnq, cls), e(semNat, enq, cls), e(nat, semEnq, semCls),
         e(semNat, semEnq, cls), e(semNat, enq, semCls), e(semNat, semEnq, semCls)}));
    Comuns(*q, Categoria, DataEntrada);
    q->ParamByName("uf_origem")->SetAsString(UfOrigem);
    q->ParamByName("uf_destino")->SetAsString(UfDestino);
    q->ParamByName("natureza_estabelecimento")->SetAsInteger(Natureza);
    q->ParamByName("enquadramento_estabelecimento")->SetAsInteger(Enquadramento);
    q->ParamByName("id_classificacao_fiscal")->SetAsInteger(ClassificacaoFiscal);
    return Resultado(*q);
}

// Three steps: classification with entity, classification, and last a rule without classification.
// No further restriction is common to the blocks, so Comum is empty. The column order must match
// the positions in TRegraIpi.
TRetornaRegra RetornaRegraIPI(int Categoria, int ClassificacaoFiscal, int Entidade, TDateTime DataEntrada) {
    const std::string cls = "p.id_classificacao_fiscal = :id_classificacao_fiscal";
    QueryPtr q = Consulta(Ladder(
        "regra.id_parametro_imp_ent_ipi, regra.sequencial_categoria_entrada, regra.id_entidade, regra.data_inicial,"
        " regra.data_final, regra.codigo_situacao_tributaria, regra.aliquota, regra.usuario_criacao,"
        " regra.data_criacao, regra.usuario_alteracao, regra.data_alteracao, regra.id_classificacao_fiscal,"
        " regra.credita_ipi, regra.debita_ipi",
        "KODRU_FIS.PARAMETRO_IMP_ENT_IPI", "",
        {cls + " AND p.id_entidade = :id_entidade", cls, "NVL(p.id_classificacao_fiscal, 0) = 0"}));
    Comuns(*q, Categoria, DataEntrada);
    q->ParamByName("id_classificacao_fiscal")->SetAsInteger(ClassificacaoFiscal);
    q->ParamByName("id_entidade")->SetAsInteger(Entidade);
    return Resultado(*q);
}

// Five steps, four of them for the line's classification, the last for rules that name none.
// Within the classification, a rule with the line's enquadramento comes before one without, even
// when just the latter names the entity. The column order must match TRegraPisCofins.
TRetornaRegra RetornaRegraPISCOFINS(int Categoria, int ClassificacaoFiscal, int Enquadramento, int Entidade,
                                    TDateTime DataEntrada) {
    const std::string cls = "p.id_classificacao_fiscal = :id_classificacao_fiscal";
    // The column goes through NVL here, so an argument of 0 also matches a rule that leaves it
    // null. The plain comparison in RetornaRegraICMS does not match null.
    const std::string enq = "NVL(p.enquadramento_estabelecimento, 0) = :enquadramento_estabelecimento";
    QueryPtr q = Consulta(Ladder(
        "regra.id_parametro_imp_ent_piscofins, regra.sequencial_categoria_entrada,"
        " regra.enquadramento_estabelecimento, regra.id_entidade, regra.data_inicial, regra.data_final,"
        " regra.codigo_base_credito, regra.codigo_tipo_credito, regra.codigo_situacao_tributaria, regra.aliquota_pis,"
        " regra.aliquota_cofins, regra.credito_presumido, regra.usuario_criacao, regra.data_criacao,"
        " regra.usuario_alteracao, regra.data_alteracao, regra.id_classificacao_fiscal, regra.credita_pis,"
        " regra.credita_cofins",
        "KODRU_FIS.PARAMETRO_IMP_ENT_PISCOFINS", "",
        {cls + " AND " + enq + " AND NVL(p.id_entidade, 0) = :id_entidade",
         cls + " AND " + enq + " AND NVL(p.id_entidade, 0) = 0",
         cls + " AND NVL(p.enquadramento_estabelecimento, 0) = 0 AND p.id_entidade = :id_entidade", cls,
         "NVL(p.id_classificacao_fiscal, 0) = 0"}));
    Comuns(*q, Categoria, DataEntrada);
    q->ParamByName("id_classificacao_fiscal")->SetAsInteger(ClassificacaoFiscal);
    q->ParamByName("enquadramento_estabelecimento")->SetAsInteger(Enquadramento);
    q->ParamByName("id_entidade")->SetAsInteger(Entidade);
    return Resultado(*q);
}

// ---------------------------------------------------------------- DIFAL routines

namespace {

// Keeps two cases apart: no row gives nullopt, and the chain goes on; a row with an empty form
// gives that empty value, and the chain stops there.
std::optional<Variant> PrimeiraForma(TQuery& q) {
    q.Open();
    if (q.IsEmpty()) return std::nullopt;
    return q.Fields[0]->Value();
}

}  // namespace

std::optional<Variant> FormaDifalPorRegra(const std::string& Cst, const std::string& UfOrigem, const std::string& UfDestino,
                                          double Categoria, double Natureza, double Enquadramento, double Classificacao,
                                          double Cfop, TDateTime DataEntrada) {
    // The rules' block counts only while the unified invoice runs with a start day (read once
    // per run of the closing).
    const std::vector<Variant> c = CamposCatalogo("KODRU.CONFIG_KODRU", "", Variant::Null(),
                                                  {"INICIO_IMPOSTO_ENTRADA_AUTO", "ATIVA_NOTA_ENTRADA_UNIFICADA"});
    // Both settings are needed: a start day that is not blank and a unified invoice flag above 0.
    // Otherwise the function defines no form, and FormaDifalDas moves on to the next source.
    const bool regras = !c.empty() && !Trim(VarToStr(c[0])).empty() && !c[1].IsNullOrEmpty() && c[1].AsFloat() > 0;
    if (!regras) return std::nullopt;
    // A rule attribute matches when either side is empty or 0, or both are equal.
    auto livre = [](const std::string& coluna, const std::string& param) {
        return " AND (NVL(p." + coluna + ", 0) = 0 OR NVL(:" + param + ", 0) = 0 OR p." + coluna + " = :" + param + ")";
    };
    // Ranks each matching rule by the attributes it fills in, 0 for all three down to 7 for none,
    // in the same order as the eight steps of RetornaRegraICMS. A rule with natureza and
    // classification gets 2 and beats one with classification alone, which gets 5. CFOP and CST
    // filter the rules but do not affect the rank. A change of order in one place needs the same
    // change in the other.
    QueryPtr q = Consulta(
        "SELECT /*PRG #1757*/ forma FROM (SELECT * FROM (\n"
        " SELECT p.difal_forma_calculo forma,"
        " CASE WHEN NVL(p.natureza_estabelecimento, 0) <> 0 AND NVL(p.enquadramento_estabelecimento, 0) <> 0"
        "       AND NVL(p.id_classificacao_fiscal, 0) <> 0 THEN 0"
        "      WHEN NVL(p.natureza_estabelecimento, 0) <> 0 AND NVL(p.enquadramento_estabelecimento, 0) <> 0 THEN 1"
        "      WHEN NVL(p.natureza_estabelecimento, 0) <> 0 AND NVL(p.id_classificacao_fiscal, 0) <> 0 THEN 2"
        "      WHEN NVL(p.enquadramento_estabelecimento, 0) <> 0 AND NVL(p.id_classificacao_fiscal, 0) <> 0 THEN 3"
        "      WHEN NVL(p.natureza_estabelecimento, 0) <> 0 THEN 4"
        "      WHEN NVL(p.id_classificacao_fiscal, 0) <> 0 THEN 5"
        "      WHEN NVL(p.enquadramento_estabelecimento, 0) <> 0 THEN 6 ELSE 7 END ordem"
        "  FROM KODRU_FIS.PARAMETRO_IMP_ENT_ICMS p"
        " WHERE p.uf_origem = :uf_origem AND p.uf_destino = :uf_destino"
        "   AND p.sequencial_categoria_entrada = :sequencial_categoria_entrada" +
        std::string(kValidade) + livre("natureza_estabelecimento", "natureza") +
        livre("enquadramento_estabelecimento", "enquadramento") + livre("id_classificacao_fiscal", "classificacao") +
        livre("codigo_natureza_operacao", "cfop") +
        " AND (NVL(p.codigo_situacao_tributaria, '0') = '0' OR NVL(:cst, '0') = '0'"
        " OR p.codigo_situacao_tributaria = :cst)\n"
        " ) ORDER BY ordem) WHERE rownum <= 1");
    q->ParamByName("uf_origem")->SetAsString(UfOrigem);
    q->ParamByName("uf_destino")->SetAsString(UfDestino);
    q->ParamByName("sequencial_categoria_entrada")->SetAsFloat(Categoria);
    q->ParamByName("data_entrada")->SetAsDateTime(static_cast<double>(Trunc(DataEntrada)));
    q->ParamByName("natureza")->SetAsFloat(Natureza);
    q->ParamByName("enquadramento")->SetAsFloat(Enquadramento);
    q->ParamByName("classificacao")->SetAsFloat(Classificacao);
    q->ParamByName("cfop")->SetAsFloat(Cfop);
    q->ParamByName("cst")->SetAsString(Cst);
    return PrimeiraForma(*q);
}

// The form comes from the classification on the material's own record, not from the one passed to
// FormaDifalPorRegra. A classification without the exception flag yields no row, which leaves the
// decision to the supplier.
std::optional<Variant> FormaDifalPorExcecao(double Material) {
    QueryPtr q = Consulta(
        "SELECT /*PRG #1757*/ c.forma_calculo_difal forma"
        "  FROM kodru_mat.material m, kodru_fis.classificacao_fiscal c"
        " WHERE c.id_classificacao_fiscal = m.id_classificacao_fiscal AND m.codigo_material = :codigo_material"
        "   AND c.possui_excecao_regra_difal = 1");
    q->ParamByName("codigo_material")->SetAsFloat(Material);
    return PrimeiraForma(*q);
}

std::optional<Variant> FormaDifalPorFornecedor(double Fornecedor) {
    QueryPtr q = Consulta(
        "SELECT /*PRG #1757*/ f.forma_calculo_difal forma FROM kodru_mat.fornecedor f WHERE f.codigo_fornecedor = :codigo_fornecedor");
    q->ParamByName("codigo_fornecedor")->SetAsFloat(Fornecedor);
    return PrimeiraForma(*q);
}

// The later sources arrive as functions so that their queries run only when needed: a form found
// by the rule costs no further query. "U" is the result only when none of the three yields a row.
std::string FormaDifalDas(const std::optional<Variant>& Regra, const std::function<std::optional<Variant>()>& Excecao,
                          const std::function<std::optional<Variant>()>& Fornecedor) {
    std::optional<Variant> f = Regra;
    if (!f) f = Excecao();
    if (!f) f = Fornecedor();
    return f ? VarToStr(*f) : "U";
}

std::string RetornaFormaCalculoDifal(const std::string& Cst, const std::string& UfOrigem, const std::string& UfDestino,
                                     double Fornecedor, double Material, double Categoria, double Natureza,
                                     double Enquadramento, double Classificacao, double Cfop, TDateTime DataEntrada) {
    // The rule is looked up at once, as an argument. The other two are deferred, and their
    // reference captures hold because FormaDifalDas calls them before this function returns.
    return FormaDifalDas(
        FormaDifalPorRegra(Cst, UfOrigem, UfDestino, Categoria, Natureza, Enquadramento, Classificacao, Cfop, DataEntrada),
        [&] { return FormaDifalPorExcecao(Material); }, [&] { return FormaDifalPorFornecedor(Fornecedor); });
}

// The result is never negative: 12 against 7 and 7 against 12 both give 5. The variants are bound
// as they are, so a null rate reaches NVL and counts as 0; null against 12 gives 12.
double CalculaDiferencialAliquota(const Variant& Aliquota, const Variant& AliquotaOrigem) {
    QueryPtr q = Consulta("SELECT /*PRG #1757*/ ABS(NVL(:aliquota, 0) - NVL(:aliquota_origem, 0)) diferencial FROM kodru.dual");
    q->ParamByName("aliquota")->SetValue(Aliquota);
    q->ParamByName("aliquota_origem")->SetValue(AliquotaOrigem);
    q->Open();
    return q->Fields[0]->AsFloat();
}

namespace {

// The package's base call, its value call over a base expression, and their common binds.
const char* const kBaseDifal =
    "KODRU_MAT.PKG_ITEM_ENTRADA.CALCULA_BASE_DIF_ALIQUOTA(:p_forma_calculo_difal,"
    " :p_valor_mercadoria, :p_diferencial_aliquota,"
    " :p_aliquota_estado_origem, :p_aliquota_icms_interno,"
    " :p_libera_base_dif_aliquota,"
    " :p_base_diferencial_aliquota) BASE_DIFERENCIAL_ALIQUOTA";

// Base is SQL text, not a value: the single calculation passes a parameter name, CalculaDifal a
// column of its inner select. Callers must pass fixed text here.
std::string ValorDifal(const std::string& Base) {
    return "KODRU_MAT.PKG_ITEM_ENTRADA.CALCULA_VALOR_DIF_ALIQUOTA(:p_forma_calculo_difal,"
           " :p_valor_mercadoria, " + Base + ","
           " :p_diferencial_aliquota, :p_aliquota_icms_interno,"
           " :p_aliquota_estado_origem) VALOR_DIFERENCIAL_ALIQUOTA";
}

// Holds just the parameters that occur in both package calls, so it fits a statement with either
// one or with both.
void BindsDifal(TQuery& q, const std::string& Forma, double ValorMercadoria, double Diferencial, double AliquotaOrigem,
                double AliquotaInterno) {
    q.ParamByName("p_forma_calculo_difal")->SetAsString(Forma);
    q.ParamByName("p_valor_mercadoria")->SetAsFloat(ValorMercadoria);
    q.ParamByName("p_diferencial_aliquota")->SetAsFloat(Diferencial);
    q.ParamByName("p_aliquota_estado_origem")->SetAsFloat(AliquotaOrigem);
    q.ParamByName("p_aliquota_icms_interno")->SetAsFloat(AliquotaInterno);
}

// Kept apart because the statement that computes the value alone has no
// p_libera_base_dif_aliquota.
void BindsBaseDifal(TQuery& q, int LiberaBase, double BaseLinha) {
    q.ParamByName("p_libera_base_dif_aliquota")->SetAsInteger(LiberaBase);
    q.ParamByName("p_base_diferencial_aliquota")->SetAsFloat(BaseLinha);
}

}  // namespace

double CalculaBaseDiferencialAliquota(const std::string& Forma, double ValorMercadoria, double Diferencial,
                                      double AliquotaOrigem, double AliquotaInterno, int LiberaBase, double BaseLinha) {
    QueryPtr q = Consulta(std::string("SELECT /*PRG #1757*/ ") + kBaseDifal + " FROM kodru.dual");
    BindsDifal(*q, Forma, ValorMercadoria, Diferencial, AliquotaOrigem, AliquotaInterno);
    BindsBaseDifal(*q, LiberaBase, BaseLinha);
    q->Open();
    return q->IsEmpty() ? 0 : q->Fields[0]->AsFloat();
}

double CalculaValorDiferencialAliquota(const std::string& Forma, double ValorMercadoria, double Diferencial,
                                       double AliquotaOrigem, double AliquotaInterno, double BaseDifal) {
    QueryPtr q = Consulta("SELECT /*PRG #1757*/ " + ValorDifal(":p_base_diferencial_aliquota") + " FROM kodru.dual");
    BindsDifal(*q, Forma, ValorMercadoria, Diferencial, AliquotaOrigem, AliquotaInterno);
    // In this statement the parameter is the finished base, whereas in the base calculation the
    // same name carries the line's own base. BindsBaseDifal is therefore not used here.
    q->ParamByName("p_base_diferencial_aliquota")->SetAsFloat(BaseDifal);
    q->Open();
    return q->IsEmpty() ? 0 : q->Fields[0]->AsFloat();
}

void CalculaDifal(const std::string& Forma, double& Valor, double& Base, double ValorMercadoria, double Diferencial,
                  double AliquotaOrigem, double AliquotaInterno, int LiberaBase, double BaseLinha) {
    // Both results are cleared first, so an empty result or a database error leaves zeros instead
    // of old amounts. The inputs are taken by value, so a caller may pass the same variable as
    // Base and as BaseLinha.
    Valor = 0;
    Base = 0;
    // Both in one statement: the value's base is the package's base, as the two calls give it.
    QueryPtr q = Consulta("SELECT /*PRG #1757*/ b.base_diferencial_aliquota, " + ValorDifal("b.base_diferencial_aliquota") +
                          " FROM (SELECT " + kBaseDifal + " FROM kodru.dual) b");
    // The form, goods value and rates occur in the inner and the outer call under the same names,
    // so one set of values serves both.
    BindsDifal(*q, Forma, ValorMercadoria, Diferencial, AliquotaOrigem, AliquotaInterno);
    BindsBaseDifal(*q, LiberaBase, BaseLinha);
    q->Open();
    if (q->IsEmpty()) return;
    // Column 0 is the base from the inner select and column 1 the value computed from it, the
    // reverse of the order of the two output parameters.
    Base = q->Fields[0]->AsFloat();
    Valor = q->Fields[1]->AsFloat();
}
