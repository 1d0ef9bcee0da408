/*
 * Builds the SQL that reads, inserts, updates and deletes the items of an incoming invoice, tells
 * which columns of a row need writing, and fills in a new item's defaults. One fixed column list
 * feeds the insert, the update, the query and the change check, so a column added to it reaches
 * all four and must exist in the table. Some columns are read as 0 when empty or through a copy
 * ending in 1, and the write side has to map them back. To write a row briefly, build
 * TColunasAlteradasItem over the dataset, call NovaLinha at the row, then DaLinha after its
 * changes, and pass those names to SQLUpdateItemEntrada.
 */
#include "src/invoice_items/ConsultaItem.h"
#include "src/invoice_items/ItemEntrada.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "src/core/U_KODRU.h"

namespace {

// Null reads as 0 in these; MOTREDADREM's Null is 9.
const std::set<std::string> kNuloZero = {
    "VALOR_TOTAL", "ICMS", "IPI", "QUANTIDADE", "QUANTIDADE_CONFERIDA", "VALOR_UNITARIO", "PERCENTUAL_DESCONTO",
    "PERCENTUAL_ACRESCIMO", "VALOR_DESCONTO", "VALOR_ACRESCIMO", "REDUCAO_ICMS", "CREDITA_ICMS", "CREDITA_IPI",
    "QUANTIDADE_CONVERSAO", "VALOR_MERCADORIA", "VALOR_IPI", "QUANTIDADE_UND", "ALIQUOTA_DESONERACAO",
    "VALOR_DESONERACAO", "LIBERA_VALOR_DESONERACAO", "LIBERA_QBCMONORETEN", "LIBERA_VICMSMONORETEN",
    "LIBERA_QBCMONORET", "LIBERA_VICMSMONORET"};
// These columns take their value from a second field, named after the column with a 1 at the end,
// which the query fills with NVL(column, 0). A value set on the plain field does not reach the
// table through these statements.
const std::set<std::string> kCopias1 = {"LIBERADO_VALOR_ICMS_NFE", "LIBERADO_VALOR_IPI_NFE", "LIBERADO_VALOR_PIS_NFE",
                                        "LIBERADO_VALOR_COFINS_NFE", "LIBERADO_VALOR_ISS", "LIBERA_VALOR_DESONERACAO"};

// The columns the query reads as 0 when empty: their fields do not tell an empty column.
bool LidaSemNulo(const std::string& c) {
    // The substring test covers the six FCP_ST columns, the _RET ones included. The query and the
    // change check both decide by this function, so that a column read through NVL is also known
    // to need its stored value from elsewhere.
    return c == "ALIQUOTA_DESONERACAO" || c == "VALOR_DESONERACAO" || c.find("FCP_ST") != std::string::npos;
}

// The name the closing's walk reads a column read as 0 when empty under, as it is stored.
std::string ComoGravada(const std::string& c) { return c + "_G"; }

// The value a write gives the column.
std::string Valor(const std::string& c, bool insert) {
    // The order of the tests matters. The two NFE rates return before the NVL step, so with ICMS
    // empty the column ICMS is written as 0 while ALIQUOTA_ICMS_NFE is written as null. The suffix
    // is added before NVL, so LIBERA_VALOR_DESONERACAO, which is in both sets, becomes
    // NVL(:LIBERA_VALOR_DESONERACAO1, 0).
    std::string p = ":" + c;
    if (c == "ALIQUOTA_ICMS_NFE") return ":ICMS";
    if (c == "ALIQUOTA_IPI_NFE") return ":IPI";
    // A new row starts with the ICMS situation equal to CODIGO_SITUACAO_TRIBUTARIA; from then on
    // an update writes the field's own value, so the two may part.
    if (c == "SITUACAO_TRIBUTARIA_ICMS") return insert ? ":CODIGO_SITUACAO_TRIBUTARIA" : p;
    if (kCopias1.count(c)) p += "1";
    if (c == "MOTREDADREM") return "NVL(" + p + ", 9)";
    if (kNuloZero.count(c)) return "NVL(" + p + ", 0)";
    return p;
}

}  // namespace

// The columns that insert and update write. The three SEQUENCIAL keys of the row are left out
// because the insert adds them itself and the update must not change them. Columns that are read
// but not written, such as ID_ITEM_NOTA and DESCONTO_NOTA, are named in the query instead. The
// vector is static and constant, so pointers to its strings stay good; TColunaGravada and DaLinha
// rely on that.
const std::vector<std::string>& ColunasGravadasItemEntrada() {
    static const std::vector<std::string> c = {
    "SEQUENCIAL_NOTA_SAIDA", "ID_PARAMETRO_IMP_ENT_ICMS", "ID_PARAMETRO_IMP_ENT_IPI", "ID_PARAMETRO_IMP_ENT_PISCOFINS",
    "CODIGO_MATERIAL", "CODIGO_ALMOXARIFADO", "UTILIZACAO", "CODIGO_UNIDADE_MEDIDA", "QUANTIDADE_CONVERSAO",
    "UNIDADE_ENTRADA", "QUANTIDADE_UND", "QUANTIDADE", "QUANTIDADE_CONFERIDA", "QUANTIDADE_CAIXA", "QUANTIDADE_AUXILIAR",
    "APLICACAO_DIRETA", "DETALHES", "NCM", "VALOR_UNITARIO_ITEM", "VALOR_MERCADORIA", "PERCENTUAL_DESCONTO_ITEM",
    "VALOR_DESCONTO_ITEM", "PERCENTUAL_DESCONTO", "VALOR_DESCONTO", "PERCENTUAL_ACRESCIMO", "VALOR_ACRESCIMO",
    "VALOR_FRETE", "DESPESAS_ACESSORIAS", "VALOR_IPI", "VALOR_TOTAL", "VALOR_UNITARIO", "NAO_CONSIDERA_DESCONTO",
    "CODIGO_NATUREZA_OPERACAO", "CODIGO_SITUACAO_TRIBUTARIA", "SITUACAO_TRIBUTARIA_ICMS", "ICMS", "ALIQUOTA_ICMS_NFE",
    "REDUCAO_ICMS", "BASE_CALCULO_ICMS", "VALOR_ICMS_NFE", "VALOR_ICMS_DESTACADO_NFE", "ICMS_DIFERIDO", "ALIQUOTA_DESONERACAO",
    "VALOR_DESONERACAO", "MOTIVO_DESONERACAO_ICMS", "COD_AJUSTE_ICMS_DESONERADO", "DESTACA_IPI_BASE_CALCULO_ICMS",
    "CREDITA_ICMS", "OPERACAO_ST_DIEF", "IMPRIME_OBS_LIVROS", "IMPRIME_OBS_CST_ICMS_NOTA", "IMPRIME_OBS_ALIQUOTA_ICMS",
    "IMPRIME_OBS_ALIQUOTA_REDUCAO", "IMPRIME_OBS_BASE_CALCULO_ICMS", "IMPRIME_OBS_VALOR_ICMS", "BASE_CALCULO_ICMS_ST",
    "ALIQUOTA_ICMS_ST", "ALIQUOTA_REDUCAO_ICMS_ST", "VALOR_ICMS_ST", "CREDITA_ICMS_ST", "FORMATO_ICMS_ST_RETIDO",
    "BASE_CALCULO_ICMS_ST_RETIDO", "ALIQUOTA_ICMS_ST_RETIDO", "ALIQUOTA_RED_ICMS_ST_RETIDO", "VALOR_ICMS_ST_RETIDO",
    "BASE_CALCULO_FCP_ST", "ALIQUOTA_CALCULO_FCP_ST", "VALOR_FCP_ST", "BASE_CALCULO_FCP_ST_RET", "ALIQUOTA_CALCULO_FCP_ST_RET",
    "VALOR_FCP_ST_RET", "QBCMONORETEN", "ADREMICMSRETEN", "VICMSMONORETEN", "LIBERA_QBCMONORETEN", "LIBERA_VICMSMONORETEN",
    "MOTREDADREM", "VICMSMONOOP", "VICMSMONODIF", "QBCMONORET", "ADREMICMSRET", "VICMSMONORET", "LIBERA_QBCMONORET",
    "LIBERA_VICMSMONORET", "PERCENTUAL_DESTINO", "PERCENTUAL_INDICE_MISTURA", "SITUACAO_TRIBUTARIA_IPI", "IPI",
    "ALIQUOTA_IPI_NFE", "BASE_CALCULO_IPI", "VALOR_IPI_NFE", "CREDITA_IPI", "SITUACAO_TRIBUTARIA_PIS", "SITUACAO_TRIBUTARIA_COFINS",
    "CODIGO_BASE_CREDITO", "CODIGO_TIPO_CREDITO", "ALIQUOTA_PERCENTUAL_PIS", "ALIQUOTA_PERCENTUAL_COFINS",
    "BASE_CALCULO_PIS", "BASE_CALCULO_COFINS", "VALOR_PIS_NFE", "VALOR_COFINS_NFE", "CREDITO_PRESUMIDO_PIS_COFINS",
    "CREDITA_PIS", "CREDITA_COFINS", "ALIQUOTA_PIS", "ALIQUOTA_COFINS", "BASE_CALCULO_ISS", "ALIQUOTA_ISS",
    "VALOR_ISS", "IVA_INCISO", "IVA_CAIXA", "DIFERENCIAL_ALIQUOTA", "ALIQUOTA_ICMS_INTERNO", "ALIQUOTA_ESTADO_ORIGEM",
    "BASE_DIFERENCIAL_ALIQUOTA", "VALOR_DIFERENCIAL_ALIQUOTA", "LIBERA_BASE_DIF_ALIQUOTA", "CREDITA_DIFERENCIAL_ALIQUOTA",
    "FORMA_CALCULO_DIFAL", "DIFAL_BASE_ICMS_DESTINO", "DIFAL_ALIQUOTA_ICMS_DESTINO", "DIFAL_ALIQUOTA_REDUCAO_DESTINO",
    "DIFAL_ALIQUOTA_INTERESTADUAL", "DIFAL_PERCENTUAL_PARTILHA", "DIFAL_VALOR_ICMS_INICIO", "DIFAL_VALOR_ICMS_DESTINO",
    "DIFAL_PERCENTUAL_POBREZA", "DIFAL_VALOR_COMBATE_POBREZA", "TRIBUTACAO_ALTERADA_MANUAL", "LIBERADO_VALOR_ICMS_NFE",
    "LIBERADO_VALOR_IPI_NFE", "LIBERADO_VALOR_PIS_NFE", "LIBERADO_VALOR_COFINS_NFE", "LIBERADO_VALOR_ISS",
    "LIBERA_VALOR_DESONERACAO", "LIBERA_RETENCAO_PRINCIPAL", "LIBERA_RETENCAO_ADICIONAL", "ID_BEM", "DESCRICAO_BEM",
    "COMPLEMENTO_BEM", "ID_CATEGORIA_BEM", "ID_MARCA_BEM", "ID_MODELO_BEM", "NUMERO_SERIE_BEM", "NUMERO_PLACA_REGISTRO",
    "VALOR_BASE_DEPRECIACAO_BEM", "VIDA_UTIL_BEM", "TAXA_DEPRECIACAO_BEM", "VALOR_DEPRECIACAO_ACUMULADA", "CODIGO_OBJETO_CUSTO_BEM",
    "ID_LOCAL_BEM", "RESPONSAVEL_BEM", "OBSERVACAO_LOCAL_BEM", "CODIGO_BEM_INICIAL", "ID_AGREGADO", "GERAR_CIAP_BEM",
    "VALOR_BASE_CIAP_BEM", "NUMERO_PARCELA_CIAP_BEM", "VALOR_ORIGINAL_CIAP_BEM", "NUMERO_DI", "DATA_REGISTRO_DI",
    "TIPO_DI", "NUMERO_ACDRAW", "LOCAL_DESEMBARACO", "UF_DESEMBARACO", "DATA_DESEMBARACO", "ID_ENTIDADE_EXPORTADOR",
    "BASE_CALCULO_IMPORTACAO", "DESPESAS_ADUANEIRAS", "VALOR_IMPOSTO_IMPORTACAO", "IOF", "TPVIA_TRANSPORTE_INTERMEDIARIO",
    "IMPORT_VALOR_ADICIONAL_RENOV", "IMPORT_TIPO_INTERMEDIADOR", "IMPORT_ID_ENTIDADE_INTER", "PREV_POSSUI_CONTRIBUICAO",
    "CODIGO_TIPO_IMPOSTO", "CODIGO_TIPO_SERVICO", "PREV_BASE_CALCULO", "PREV_ALIQUOTA", "PREV_RETENCAO_PRINCIPAL",
    "PREV_RETENCAO_SUBCONTRATADO", "PREV_BASE_15_ANOS", "PREV_BASE_20_ANOS", "PREV_BASE_25_ANOS", "PREV_ALIQUOTA_15_ANOS",
    "PREV_ALIQUOTA_20_ANOS", "PREV_ALIQUOTA_25_ANOS", "PREV_RETENCAO_ADICIONAL",    };
    return c;
}

namespace {

// The statements are made of the fixed column lists: each is built once, when first asked for.
std::string MontaInsertItemEntrada() {
    // Names and values grow side by side in one loop, which keeps the nth value under the nth
    // column. The keys go first in both texts, in the same order.
    std::string nomes = "SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_MATERIAL";
    std::string valores = ":SEQUENCIAL_NOTA_ENTRADA, :SEQUENCIAL_ITEM_ENTRADA, :SEQUENCIAL_MATERIAL";
    for (const std::string& c : ColunasGravadasItemEntrada()) {
        nomes += ",\n  " + c;
        valores += ",\n  " + Valor(c, true);
    }
    return "INSERT INTO KODRU_MAT.ITEM_ENTRADA (\n  " + nomes + ")\nVALUES (\n  " + valores + ")";
}

// Writes one assignment per name, in the order given, through the same mapping as the insert: ICMS
// gives "ICMS = NVL(:ICMS, 0)" and ALIQUOTA_ICMS_NFE gives "ALIQUOTA_ICMS_NFE = :ICMS". The list
// needs at least one column, since an UPDATE with nothing after SET is not valid SQL.
std::string MontaUpdateItemEntrada(const std::vector<std::string>& Colunas) {
    std::string s;
    for (const std::string& c : Colunas) s += (s.empty() ? "  " : ",\n  ") + c + " = " + Valor(c, false);
    // By the TUpdateSQL convention the OLD_ prefix asks for the field's value from before the
    // edit, so the row is found by the key it was read with.
    return "UPDATE KODRU_MAT.ITEM_ENTRADA SET\n" + s + "\nWHERE SEQUENCIAL_ITEM_ENTRADA = :OLD_SEQUENCIAL_ITEM_ENTRADA";
}

// The field whose value the update writes to the column.
std::string CampoDoValor(const std::string& c) {
    // Has to agree with Valor for an update: if one of them changes the field a column is written
    // from, the change check would compare a different value from the one the statement sends.
    // SITUACAO_TRIBUTARIA_ICMS needs no case here because its exception is for inserts.
    if (c == "ALIQUOTA_ICMS_NFE") return "ICMS";
    if (c == "ALIQUOTA_IPI_NFE") return "IPI";
    if (kCopias1.count(c)) return c + "1";
    return c;
}

// What the full update does with each written column, worked out once from the fixed lists: the
// field it takes the value from, what an empty value is written as, and whether the query reads
// the column as stored.
struct TColunaGravada {
    // Points into the fixed column list, not to a copy.
    const std::string* nome;
    std::string campo;
    // What an empty field is written as: '0', '9', or a blank when null is written as null. It
    // mirrors the NVL cases of Valor.
    char nulo;
    // False for the columns the query wraps in NVL. Their own field shows 0 both for a stored 0
    // and for a stored null, so it cannot serve as the stored value.
    bool comoGravada;
    std::string gravada;  // read as 0 when empty: the name the closing's walk reads it as stored under
};

const std::vector<TColunaGravada>& ColunasDoUpdate() {
    static const std::vector<TColunaGravada> colunas = [] {
        std::vector<TColunaGravada> r;
        // The loop is by reference because &c is kept: with a copy, nome would point to a string
        // that dies at the end of the pass. ALIQUOTA_ICMS_NFE becomes field ICMS, blank, read as
        // stored; VALOR_FCP_ST becomes its own field, blank, not read as stored, with
        // VALOR_FCP_ST_G as the stored name.
        for (const std::string& c : ColunasGravadasItemEntrada())
            r.push_back({&c, CampoDoValor(c), c == "MOTREDADREM" ? '9' : kNuloZero.count(c) ? '0' : ' ', !LidaSemNulo(c),
                         LidaSemNulo(c) ? ComoGravada(c) : std::string()});
        return r;
    }();
    return colunas;
}

}  // namespace

std::string SQLInsertItemEntrada() {
    static const std::string sql = MontaInsertItemEntrada();
    return sql;
}

std::string SQLUpdateItemEntrada() {
    static const std::string sql = MontaUpdateItemEntrada(ColunasGravadasItemEntrada());
    return sql;
}

// Builds an update of the asked columns alone. Names outside the fixed list are dropped, repeats
// count once, and the assignments follow the fixed list's order: {ICMS, CODIGO_MATERIAL, ICMS}
// sets CODIGO_MATERIAL, then ICMS. At least one known name must be asked for, or SET is left with
// nothing to assign.
std::string SQLUpdateItemEntrada(const std::vector<std::string>& Colunas) {
    // The text is made of the list alone: the lists asked for on this thread keep their texts
    // (the closing asks the same few lists of item after item, invoice after invoice, one for
    // some rows and another for the rest), a few dozen at most.
    thread_local std::map<std::vector<std::string>, std::string> feitas;
    // The key is the list exactly as passed, so the same columns in another order take a second
    // entry with the same text. Being per thread, the map needs no lock.
    if (auto it = feitas.find(Colunas); it != feitas.end()) return it->second;
    const std::set<std::string> pedidas(Colunas.begin(), Colunas.end());
    std::vector<std::string> colunas;
    for (const std::string& c : ColunasGravadasItemEntrada())
        if (pedidas.count(c)) colunas.push_back(c);
    std::string sql = MontaUpdateItemEntrada(colunas);
    // Once 32 texts are held, the whole map is emptied before the new one goes in. This bounds the
    // memory of a thread that asks for many different lists, at the price of building the texts
    // again.
    if (feitas.size() >= 32) feitas.clear();
    feitas.emplace(Colunas, sql);
    return sql;
}

// Pairs each written column with the field holding its stored value and the field the update takes
// its value from. With Acompanha it also hooks OnChange on the plain columns, so that DaLinha can
// pass over untouched ones without comparing. The handlers capture this object, so it must stay at
// its address and end before the dataset does. Two trackers hooking the same fields have to end in
// reverse order of creation, or the wrong handlers are put back.
TColunasAlteradasItem::TColunasAlteradasItem(TDataSet& Item, bool Acompanha) : item_(&Item) {
    const std::vector<TColunaGravada>& gravadas = ColunasDoUpdate();
    colunas_.reserve(gravadas.size());
    for (const TColunaGravada& g : gravadas) {
        // A column the row does not carry, or does not carry as stored, is written as the full
        // update writes it.
        TField* coluna = g.comoGravada ? Item.FindField(*g.nome) : g.gravada.empty() ? nullptr : Item.FindField(g.gravada);
        // For QUANTIDADE both are one field. For ALIQUOTA_ICMS_NFE the stored value is its own and
        // the new one comes from ICMS. For VALOR_FCP_ST the stored value is in VALOR_FCP_ST_G and
        // the new one in VALOR_FCP_ST. On the screens' query, which has no _G columns, coluna is
        // null there.
        TField* campo = !coluna ? nullptr : g.campo == *g.nome && g.comoGravada ? coluna : Item.FindField(g.campo);
        colunas_.push_back({g.nome, coluna, campo, g.nulo});
        // Only a column that is its own field and is written as it stands can be left alone
        // while its field is not set: it then holds what was read.
        if (!Acompanha || !coluna || campo != coluna || g.nulo != ' ') continue;
        // The former handler stays in anteriores_ under the same place as the mark: the new one
        // holds two words alone (no copy of a handler per column of every walk).
        const int marca = static_cast<int>(marcas_.size());
        // marcas_ and anteriores_ must grow together, since a single index serves both. The
        // handler keeps that index and not an address, because either vector may move its elements
        // while the loop is still adding to it.
        marcas_.push_back(0);
        colunas_.back().marca = marca;
        anteriores_.emplace_back(coluna, std::move(coluna->OnChange));
        coluna->OnChange = [this, marca](TField* f) {
            const std::size_t i = static_cast<std::size_t>(marca);
            marcas_[i] = 1;
            // The earlier handler still runs, so the rules hung on the field keep working. The
            // mark is set before it, and fields which that handler changes in turn mark themselves
            // through their own hooks.
            if (const TFieldNotifyEvent& anterior = anteriores_[i].second) anterior(f);
        };
    }
}

TColunasAlteradasItem::~TColunasAlteradasItem() {
    // Gives each field its former handler back. Without this the fields would go on calling a
    // handler that refers to a destroyed object. A handler that someone else put on one of these
    // fields in the meantime is overwritten.
    for (auto& [campo, anterior] : anteriores_) campo->OnChange = std::move(anterior);
}

// Call it on reaching a row, before the row's first change. A mark left over from the row before
// costs just a comparison, but clearing after a change would hide that column from DaLinha.
void TColunasAlteradasItem::NovaLinha() { std::fill(marcas_.begin(), marcas_.end(), 0); }

// Lists the current row's columns whose value to be written differs from the stored one, in the
// fixed list's order. The pointers lead to that list and outlive this object. An empty result
// means there is nothing to update, and no statement should be asked for then.
std::vector<const std::string*> TColunasAlteradasItem::DaLinha() const {
    std::vector<const std::string*> r;
    for (const Coluna& k : colunas_) {
        // A mark says that the field was set, not that its value is different, so a marked column
        // is still compared below. Columns without a mark of their own are compared on each call:
        // ALIQUOTA_ICMS_NFE, for one, can need writing because ICMS changed.
        if (k.marca >= 0 && !marcas_[static_cast<std::size_t>(k.marca)]) continue;
        // Without both fields there is nothing to compare, so the column is listed to be on the
        // sure side.
        if (!k.coluna || !k.campo) {
            r.push_back(k.nome);
            continue;
        }
        // (both read in place: nothing changes the row meanwhile)
        const Variant& escrito = k.campo->ValueRef();
        // The comparison is with what the statement would store, not with the raw field. An empty
        // QUANTIDADE is written as 0: over a stored 5 it is listed, over a stored 0 it is not. An
        // empty MOTREDADREM counts as 9 in the same way. With a blank nulo the field is compared
        // as it stands, null included.
        const bool mudou = k.nulo != ' ' && escrito.IsNullOrEmpty() ? !(Variant(k.nulo == '9' ? 9 : 0) == k.coluna->OldValueRef())
                                                                     : !(escrito == k.coluna->OldValueRef());
        if (mudou) r.push_back(k.nome);
    }
    return r;
}

std::string SQLDeleteItemEntrada() {
    return "DELETE FROM KODRU_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_ITEM_ENTRADA = :OLD_SEQUENCIAL_ITEM_ENTRADA";
}

// Sets the full statements: a row posted through Upd writes the whole column list, whichever
// fields changed. The short update from a list of columns is not used here.
void ConfiguraUpdItemEntrada(TUpdateSQL& Upd) {
    Upd.InsertSQL.SetText(SQLInsertItemEntrada());
    Upd.ModifySQL.SetText(SQLUpdateItemEntrada());
    Upd.DeleteSQL.SetText(SQLDeleteItemEntrada());
}

namespace {

// The condition on a fiscal view's ID_ITEM_NOTA: an id of one of the invoice's items.
std::string LinhasDoLivro() {
    // The EXISTS does not depend on the ledger row being tested, so it has one answer for the
    // whole invoice. ID_ITEM_NOTA stands without a prefix because this text goes into a subquery
    // over a view that has no alias; inside the brackets the L prefix keeps the item's column
    // apart from it.
    return "EXISTS (SELECT 1 FROM KODRU_MAT.ITEM_ENTRADA L WHERE L.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada"
           " AND L.ID_ITEM_NOTA IS NOT NULL) AND ID_ITEM_NOTA IN (SELECT L.ID_ITEM_NOTA FROM KODRU_MAT.ITEM_ENTRADA L"
           " WHERE L.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada)";
}

// A look-up by one of the item's optional columns: nothing to look for while the column is empty.
std::string SoCom(const char* Coluna, const std::string& Subconsulta) {
    // The CASE has no ELSE, so an empty column gives null, the same as a look-up by key that finds
    // no row. The text starts with a blank and ends at END: the caller adds the column alias and
    // the comma.
    return std::string(" CASE WHEN ") + Coluna + " IS NOT NULL THEN " + Subconsulta + " END";
}

// Whether any row of Tabela meets one of the invoice's items through Coluna (read once per open):
// while none does, the per-item look-ups into it are skipped.
std::string AlgumDaNota(const char* Tabela, const char* Coluna) {
    // Coluna must have the same name in Tabela and in ITEM_ENTRADA, since it is used on both
    // sides. Nothing in the text refers to the outer row, so the answer holds for the whole
    // invoice.
    return std::string("EXISTS (SELECT 1 FROM ") + Tabela + " X WHERE X." + Coluna + " IN (SELECT L." + Coluna +
           " FROM KODRU_MAT.ITEM_ENTRADA L WHERE L.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada))";
}

// Livro: the ledger's lines of the invoice's items joined (the screens show their amounts; the
// walk reads none of them, and its rows meet them only through an item in the books).
std::string MontaConsultaItemEntrada(bool Tela, bool Livro = true) {
    // Every column of the table under its own name, then what the query adds.
    std::string c = "I.SEQUENCIAL_ITEM_ENTRADA, I.SEQUENCIAL_NOTA_ENTRADA, I.SEQUENCIAL_MATERIAL, I.ID_ITEM_NOTA,"
                    " I.ID_BOLETIM_OCORRENCIA_DEV, I.DESCONTO_NOTA, I.MODALIDADE_ICMS, I.MODALIDADE_ICMS_ST,"
                    " I.POSSUI_RESOLUCAO_ICMS_SEFAZ";
    // The screens get "NVL(I.VALOR_FCP_ST, 0) VALOR_FCP_ST"; the walk also gets "I.VALOR_FCP_ST
    // VALOR_FCP_ST_G". The _G names must match what ColunasDoUpdate looks for, or the change check
    // finds no stored value and lists the column for each row. The longest,
    // ALIQUOTA_CALCULO_FCP_ST_RET_G, has 29 characters, just inside the 30 that older Oracle
    // databases allow.
    for (const std::string& k : ColunasGravadasItemEntrada()) {
        if (LidaSemNulo(k)) {
            c += ",\n NVL(I." + k + ", 0) " + k;
            // The walk writes such a column only where the value differs from the stored one.
            if (!Tela) c += ", I." + k + " " + ComoGravada(k);
        } else
            c += ", I." + k;
    }
    // Tela: every column the screens show. Else the rows as the closing's walk reads them: what
    // the item rules, the cost and the row's update read, without the descriptions, the codes shown
    // beside the stored ids, the average cost and the ledger's amounts (each join left out is by its
    // table's key: the rows are the same).
    std::string s = "SELECT /*PRG #1754*/ " + c + ",\n 0 SELECIONADO,";
    if (Tela) s +=
           // The key columns again under the names the grids and searches bind to.
           " M.CODIGO_MATERIAL \"MATERIAL.CODIGO_MATERIAL\", A.CODIGO_ALMOXARIFADO \"A.CODIGO_ALMOXARIFADO\","
           " UM.CODIGO_UNIDADE_MEDIDA \"UM.CODIGO_UNIDADE_MEDIDA\", I.VALOR_TOTAL \"I.VALOR_TOTAL\",";
    // These fill the fields that insert and update take the six flags from, so both kinds of query
    // need them. The flags are also present under their plain names, as stored, for the
    // comparison.
    s +=
           " NVL(I.LIBERADO_VALOR_ICMS_NFE, 0) LIBERADO_VALOR_ICMS_NFE1, NVL(I.LIBERADO_VALOR_IPI_NFE, 0) LIBERADO_VALOR_IPI_NFE1,"
           " NVL(I.LIBERADO_VALOR_PIS_NFE, 0) LIBERADO_VALOR_PIS_NFE1, NVL(I.LIBERADO_VALOR_COFINS_NFE, 0) LIBERADO_VALOR_COFINS_NFE1,"
           " NVL(I.LIBERADO_VALOR_ISS, 0) LIBERADO_VALOR_ISS1, NVL(I.LIBERA_VALOR_DESONERACAO, 0) LIBERA_VALOR_DESONERACAO1,\n";
    // MIN makes each look-up give one value when several products share the material, and null
    // when none fits, which lets NVL fall through to the next description and last to the
    // material's own name.
    if (Tela) s +=
           // A material on a return report of the invoice shows its product's export description
           // (when the report's order ships it in a container), else its billing description.
           " CASE WHEN EXISTS (SELECT 1 FROM KODRU_VEN.BOLETIM_OCORRENCIA_DEV B WHERE B.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada)"
           " THEN NVL((SELECT MIN(P.DESCRICAO_EXPORTACAO) FROM KODRU_VEN.BOLETIM_OCORRENCIA_DEV B,"
           "   KODRU_VEN.BOLETIM_OCORRENCIA_DEV_ITEM BI, KODRU_VEN.PRODUTO P"
           "   WHERE B.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA"
           "     AND BI.ID_BOLETIM_OCORRENCIA_DEV = B.ID_BOLETIM_OCORRENCIA_DEV"
           "     AND P.SEQUENCIAL_PRODUTO = BI.SEQUENCIAL_PRODUTO AND P.CODIGO_MATERIAL = I.CODIGO_MATERIAL"
           "     AND EXISTS (SELECT 1 FROM KODRU_VEN.CONTAINER_PRODUTO CP WHERE CP.SEQUENCIAL_PEDIDO = B.SEQUENCIAL_PEDIDO"
           "       AND CP.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO)),"
           " NVL((SELECT MIN(P.DESCRICAO_FATURAMENTO) FROM KODRU_VEN.BOLETIM_OCORRENCIA_DEV B,"
           "   KODRU_VEN.BOLETIM_OCORRENCIA_DEV_ITEM BI, KODRU_VEN.PRODUTO P"
           "   WHERE B.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA"
           "     AND BI.ID_BOLETIM_OCORRENCIA_DEV = B.ID_BOLETIM_OCORRENCIA_DEV"
           "     AND P.SEQUENCIAL_PRODUTO = BI.SEQUENCIAL_PRODUTO AND P.CODIGO_MATERIAL = I.CODIGO_MATERIAL), M.NOME)) ELSE M.NOME END NOME_MATERIAL,";
    if (Tela) s += " KODRU_MAT.CUSTO_MEDIO(I.CODIGO_MATERIAL, SYSDATE, N.CODIGO_EMPRESA) CUSTO_MEDIO,";
    if (Tela) s +=
           "" + SoCom("I.ID_BOLETIM_OCORRENCIA_DEV", "(SELECT 'Pedido: ' || B.SEQUENCIAL_PEDIDO || ' - ' || DECODE(B.OPERACAO, 'I', 'Integral', 'Parcial')"
                  "   FROM KODRU_VEN.BOLETIM_OCORRENCIA_DEV B WHERE B.ID_BOLETIM_OCORRENCIA_DEV = I.ID_BOLETIM_OCORRENCIA_DEV)") + " DESC_BOLETIM,";
    if (Tela) s +=
           " CASE WHEN " + AlgumDaNota("KODRU_VEN.PRODUTO", "CODIGO_MATERIAL") +
           " AND EXISTS (SELECT 1 FROM KODRU_VEN.COMPOSICAO CP, KODRU_VEN.PRODUTO P"
           "   WHERE CP.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO AND P.CODIGO_MATERIAL = I.CODIGO_MATERIAL) THEN 1 ELSE 0 END"
           " POSSUI_COMPOSICAO,";
    // The inner MIN picks the cost line with the lowest id and the account is then joined to that
    // line alone. If the line has no matching account the result is null; the next cost line is
    // not tried.
    s +=
           // The invoice's first cost line is the same for every item: read once.
           " (SELECT MIN(CC.CONTA) FROM KODRU_MAT.NOTA_ENTRADA_CUSTO NC, KODRU_FIS.CONTA_CONTABIL CC"
           "   WHERE NC.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada AND CC.CODIGO_CONTA_CONTABIL = NC.CODIGO_CONTA_CONTABIL"
           "     AND NC.ID_NOTA_ENTRADA_CUSTO = (SELECT MIN(N2.ID_NOTA_ENTRADA_CUSTO)"
           "       FROM KODRU_MAT.NOTA_ENTRADA_CUSTO N2 WHERE N2.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada))"
           " CODIGO_CONTA_CONTABIL,";
    // The codes are padded to a fixed width: material 42 reads as "000042 - " and its name, store
    // 7 as "0007 - " and its name. SUBSTR bounds the texts at 200 and 50 characters.
    s +=
           " SUBSTR(LPAD(TO_CHAR(M.CODIGO_MATERIAL), 6, '0') || ' - ' || M.NOME, 1, 200) MATERIAL,"
           " SUBSTR(LPAD(TO_CHAR(A.CODIGO_ALMOXARIFADO), 4, '0') || ' - ' || A.NOME, 1, 50) ALMOXARIFADO,";
    if (Tela) s += " M.CODIGO_UNIDADE_MEDIDA UNIDADE_ESTOQUE,";
    s += " M.UTILIZA_LOTE_VALIDADE, M.ID_CLASSIFICACAO_FISCAL,";
    // The walk's stock quantity of each row as stored (the row's rules convert it on every post).
    if (!Tela) s +=
           " CASE WHEN I.QUANTIDADE_UND IS NOT NULL AND I.UNIDADE_ENTRADA IS NOT NULL THEN"
           " KODRU_MAT.PKG_CONTA_CORRENTE_ESTOQUE.QUANTIDADE_CONVERTIDA(I.CODIGO_MATERIAL, I.QUANTIDADE_UND, I.UNIDADE_ENTRADA) END"
           " QUANTIDADE_CONVERTIDA_G,";
    s +=
           " CASE WHEN " + AlgumDaNota("KODRU_VEN.PRODUTO", "CODIGO_MATERIAL") +
           " THEN (SELECT MAX(P.CODIGO_PRODUTO_ANP) FROM KODRU_VEN.PRODUTO P WHERE P.CODIGO_MATERIAL = M.CODIGO_MATERIAL) END CODIGO_PRODUTO_ANP,"
           " A.NOME NOME_ALMOXARIFADO,";
    if (Tela) s +=
           " (SELECT MAX(MF.CODIGO_MATERIAL_FORNECEDOR) FROM KODRU_MAT.MATERIAL_FORNECEDOR MF"
           "   WHERE MF.CODIGO_MATERIAL = I.CODIGO_MATERIAL AND MF.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR) CODIGO_MATERIAL_FORNECEDOR,\n";
    // The header's amounts repeat on each row. The _NOTA aliases are needed: DESPESAS_ACESSORIAS,
    // for one, is already in the list as the item's own column.
    s +=
           " N.CODIGO_EMPRESA, N.CODIGO_FORNECEDOR, N.TOTAL_PRODUTOS TOTAL_PRODUTOS_NOTA, N.DESCONTOS DESCONTOS_NOTA,"
           " N.DESPESAS_ACESSORIAS DESPESAS_ACESSORIAS_NOTA, N.FRETE FRETE_NOTA,\n";
    if (Tela) s += " ST.DESCRICAO DESCRICAO_SITUACAO_TRIBUTARIA,";
    s += " ST.CODIGO_TIPO_TRIBUTACAO,";
    if (Tela) s +=
           "" + SoCom("I.IMPRIME_OBS_CST_ICMS_NOTA", "(SELECT O.DESCRICAO FROM KODRU_FIS.SITUACAO_TRIBUTARIA O"
                  " WHERE O.CODIGO_SITUACAO_TRIBUTARIA = I.IMPRIME_OBS_CST_ICMS_NOTA)") + " DESC_CST_OBS_ICMS,"
           " SI.DESCRICAO DESCRICAO_SITUACAO_IPI, NO.NOME DESCRICAO_NATUREZA_OPERACAO,"
           " BC.DESCRICAO DESCRICAO_BASE_CREDITO, TC.DESCRICAO DESCRICAO_TIPO_CREDITO, SP.DESCRICAO DESCRICAO_SITUACAO_PIS_COFINS,";
    // NVL covers two cases at once: a flag stored empty, and an item whose PIS situation finds no
    // row in the left join. Both read as 0.
    s +=
           " NVL(SP.POSSUI_EXCECAO_BASE_PIS_COFINS, 0) POSSUI_EXCECAO_BASE_PIS_COFINS, NVL(SP.DEDUZ_ICMS_BASE_PIS, 0) DEDUZ_ICMS_BASE_PIS,"
           " NVL(SP.DEDUZ_ICMS_BASE_COFINS, 0) DEDUZ_ICMS_BASE_COFINS, NVL(SP.DEDUZ_FECP_BASE_PIS, 0) DEDUZ_FECP_BASE_PIS,"
           " NVL(SP.DEDUZ_FECP_BASE_COFINS, 0) DEDUZ_FECP_BASE_COFINS,\n";
    // ALIQUOTAESTADOORIGEM works the origin rate back when it was not stored: an internal rate of
    // 18 with a differential of 6 gives 12. With a stored origin rate, or without a positive
    // differential and internal rate, it is null. For INDICE_MISTURA a product whose PRINCIPAL is
    // empty counts as a principal one, and MAX settles on a single value when there are several.
    if (Tela) s +=
           " UM.DESCRICAO DESC_UNIDADE_ENTRADA, CF.CODIGO_NCM,"
           " I.IMPORT_ID_ENTIDADE_INTER ID_ENTIDADE_INTERMEDIADOR,"
           "" + SoCom("I.IMPORT_ID_ENTIDADE_INTER", "(SELECT E.NOME FROM KODRU_VEN.ENTIDADE E WHERE E.ID_ENTIDADE = I.IMPORT_ID_ENTIDADE_INTER)") +
           " NOME_INTERMEDIADOR,"
           " TI.DESCRICAO DESCRICAO_TIPO_IMPOSTO, TI.PERMITIR_ALIQUOTAS_DIVERSAS,"
           "" + SoCom("I.CODIGO_TIPO_SERVICO", "(SELECT R.DESCRICAO FROM KODRU_FIS.V_REINF_CLASSIFICACAO_SERVICOS R WHERE R.CODIGO = I.CODIGO_TIPO_SERVICO)") +
           " DESCRICAO_TIPO_SERVICO,"
           " CASE WHEN " + AlgumDaNota("KODRU_MAT.ITEM_ENTRADA_PROCESSO", "SEQUENCIAL_ITEM_ENTRADA") +
           " THEN (SELECT NVL(SUM(P.VALOR), 0) FROM KODRU_MAT.ITEM_ENTRADA_PROCESSO P"
           "   WHERE P.SEQUENCIAL_ITEM_ENTRADA = I.SEQUENCIAL_ITEM_ENTRADA AND P.TIPO = 'P') ELSE 0 END PREV_VALOR_PROCESSO_PRINCIPAL,"
           " CASE WHEN " + AlgumDaNota("KODRU_MAT.ITEM_ENTRADA_PROCESSO", "SEQUENCIAL_ITEM_ENTRADA") +
           " THEN (SELECT NVL(SUM(P.VALOR), 0) FROM KODRU_MAT.ITEM_ENTRADA_PROCESSO P"
           "   WHERE P.SEQUENCIAL_ITEM_ENTRADA = I.SEQUENCIAL_ITEM_ENTRADA AND P.TIPO = 'A') ELSE 0 END PREV_VALOR_PROCESSO_ADICIONAL,"
           " 0 PREV_TOTAL_PRINCIPAL, 0 PREV_TOTAL_ADICIONAL, 0 PREV_TOTAL_GERAL,"
           "" + SoCom("I.SEQUENCIAL_NOTA_SAIDA", "(SELECT NS.NOTA_SAIDA FROM KODRU_MAT.NOTA_SAIDA NS WHERE NS.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA)") +
           " NOTA_REMESSA,"
           " CASE WHEN I.DIFERENCIAL_ALIQUOTA > 0 AND I.ALIQUOTA_ESTADO_ORIGEM IS NULL AND I.ALIQUOTA_ICMS_INTERNO > 0"
           "      THEN I.ALIQUOTA_ICMS_INTERNO - I.DIFERENCIAL_ALIQUOTA END ALIQUOTAESTADOORIGEM,"
           " CASE WHEN " + AlgumDaNota("KODRU_VEN.PRODUTO", "CODIGO_MATERIAL") +
           " THEN NVL((SELECT MAX(P.INDICE_MISTURA) FROM KODRU_VEN.PRODUTO P"
           "   WHERE P.CODIGO_MATERIAL = M.CODIGO_MATERIAL AND NVL(P.PRINCIPAL, 1) = 1), 0) ELSE 0 END INDICE_MISTURA,\n";
    s +=
           // The asset and import data the item editor shows beside the stored ids.
           "" + SoCom("I.ID_BEM", "(SELECT MAX(B.CODIGO_BEM) FROM KODRU_FIS.BEM B WHERE B.ID_BEM = I.ID_BEM)") + " CODIGO_BEM,";
    // The look-ups without MAX or MIN count on their key being unique, since Oracle raises an
    // error when such a subquery returns a second row. CALCULAR_DEPRECIACAO is null without a
    // category and 0 when the category leaves its flag empty.
    if (Tela) s +=
           SoCom("I.ID_CATEGORIA_BEM", "(SELECT C.DESCRICAO FROM KODRU_FIS.CATEGORIA C WHERE C.ID_CATEGORIA = I.ID_CATEGORIA_BEM)") +
           " DESC_CATEGORIA," +
           SoCom("I.ID_CATEGORIA_BEM", "(SELECT NVL(C.CALCULAR_DEPRECIACAO, 0) FROM KODRU_FIS.CATEGORIA C WHERE C.ID_CATEGORIA = I.ID_CATEGORIA_BEM)") +
           " CALCULAR_DEPRECIACAO," +
           SoCom("I.ID_MARCA_BEM", "(SELECT MB.CODIGO_MARCA_BEM FROM KODRU_FIS.MARCA_BEM MB WHERE MB.ID_MARCA_BEM = I.ID_MARCA_BEM)") +
           " CODIGO_MARCA_BEM," +
           SoCom("I.ID_MARCA_BEM", "(SELECT MB.DESCRICAO FROM KODRU_FIS.MARCA_BEM MB WHERE MB.ID_MARCA_BEM = I.ID_MARCA_BEM)") + " DESC_MARCA_BEM," +
           SoCom("I.ID_MODELO_BEM", "(SELECT MD.CODIGO_MODELO_BEM FROM KODRU_FIS.MODELO_BEM MD WHERE MD.ID_MODELO_BEM = I.ID_MODELO_BEM)") +
           " CODIGO_MODELO_BEM," +
           SoCom("I.ID_MODELO_BEM", "(SELECT MD.DESCRICAO FROM KODRU_FIS.MODELO_BEM MD WHERE MD.ID_MODELO_BEM = I.ID_MODELO_BEM)") +
           " DESC_MODELO_BEM," +
           SoCom("I.CODIGO_OBJETO_CUSTO_BEM",
                 "(SELECT OC.DESCRICAO FROM KODRU_GER.OBJETO_CUSTO OC WHERE OC.CODIGO_OBJETO_CUSTO = I.CODIGO_OBJETO_CUSTO_BEM)") +
           " DESC_OBJETO_CUSTO," +
           SoCom("I.ID_LOCAL_BEM", "(SELECT LC.DESCRICAO FROM KODRU_FIS.LOCAL LC WHERE LC.ID_LOCAL = I.ID_LOCAL_BEM)") + " DESC_LOCAL,";
    // For the walk this is the last block of columns, and the step that closes its list depends on
    // the comma this text ends with.
    s +=
           SoCom("I.ID_AGREGADO", "(SELECT MAX(B.CODIGO_BEM) FROM KODRU_FIS.BEM B WHERE B.ID_BEM = I.ID_AGREGADO)") + " CODIGO_AGREGADO," +
           SoCom("I.ID_AGREGADO", "(SELECT MAX(B.DESCRICAO) FROM KODRU_FIS.BEM B WHERE B.ID_BEM = I.ID_AGREGADO)") + " DESC_AGREGADO,";
    // The amounts come from VI and VP, so a query with Tela needs Livro as well; without it these
    // aliases would not exist. Each term of a sum has its own NVL because null plus a number is
    // null: bases of 100, null and 20 must give 120.
    if (Tela) s +=
           SoCom("I.UF_DESEMBARACO", "(SELECT ES.NOME FROM KODRU_MAT.ESTADO ES WHERE ES.UF = I.UF_DESEMBARACO)") + " UF_DESEMBARACO_DESCRICAO," +
           SoCom("I.ID_ENTIDADE_EXPORTADOR", "(SELECT MAX(FX.CODIGO_FORNECEDOR) FROM KODRU_MAT.FORNECEDOR FX WHERE FX.ID_ENTIDADE = I.ID_ENTIDADE_EXPORTADOR)") +
           " CODIGO_FORNECEDOR_EXPORTADOR," +
           SoCom("I.ID_ENTIDADE_EXPORTADOR", "(SELECT MAX(FX.RAZAO_SOCIAL) FROM KODRU_MAT.FORNECEDOR FX WHERE FX.ID_ENTIDADE = I.ID_ENTIDADE_EXPORTADOR)") +
           " RAZAO_FORNECEDOR_EXPORTADOR,"
           " I.ID_ENTIDADE_EXPORTADOR ID_FORNECEDOR_EXPORTADOR,\n"
           // The ledger's amounts of the line, once the books know it (ID_ITEM_NOTA).
           " NVL(VI.VALOR_ICMS_ISENTAS, 0) VALOR_ICMS_ISENTAS, NVL(VI.VALOR_ICMS_OUTRAS, 0) VALOR_ICMS_OUTRAS,"
           " NVL(VI.VALOR_IPI_ISENTAS, 0) VALOR_IPI_ISENTAS, NVL(VI.VALOR_IPI_OUTRAS, 0) VALOR_IPI_OUTRAS,"
           " NVL(VP.VALOR_PIS_MI, 0) VALOR_PIS_MI, NVL(VP.VALOR_PIS_NT, 0) VALOR_PIS_NT, NVL(VP.VALOR_PIS_EX, 0) VALOR_PIS_EX,"
           " NVL(VP.VALOR_COFINS_MI, 0) VALOR_COFINS_MI, NVL(VP.VALOR_COFINS_NT, 0) VALOR_COFINS_NT,"
           " NVL(VP.VALOR_COFINS_EX, 0) VALOR_COFINS_EX, NVL(VP.BASE_PIS_MI, 0) BASE_PIS_MI, NVL(VP.BASE_PIS_NT, 0) BASE_PIS_NT,"
           " NVL(VP.BASE_PIS_EX, 0) BASE_PIS_EX, NVL(VP.BASE_COFINS_MI, 0) BASE_COFINS_MI, NVL(VP.BASE_COFINS_NT, 0) BASE_COFINS_NT,"
           " NVL(VP.BASE_COFINS_EX, 0) BASE_COFINS_EX,"
           " NVL(VP.BASE_PIS_MI, 0) + NVL(VP.BASE_PIS_NT, 0) + NVL(VP.BASE_PIS_EX, 0) BASE_CREDITO_PIS,"
           " NVL(VP.VALOR_PIS_MI, 0) + NVL(VP.VALOR_PIS_NT, 0) + NVL(VP.VALOR_PIS_EX, 0) VALOR_CREDITO_PIS,"
           " NVL(VP.BASE_COFINS_MI, 0) + NVL(VP.BASE_COFINS_NT, 0) + NVL(VP.BASE_COFINS_EX, 0) BASE_CREDITO_COFINS,"
           " NVL(VP.VALOR_COFINS_MI, 0) + NVL(VP.VALOR_COFINS_NT, 0) + NVL(VP.VALOR_COFINS_EX, 0) VALOR_CREDITO_COFINS\n";
    // Replaces exactly one character, the trailing comma. Whichever block comes last for the walk
    // must therefore end in a bare comma: with a line break after it, the break would be replaced,
    // the comma would stay before FROM and the statement would not parse.
    if (!Tela) s.back() = '\n';  // (the walk's last column ends the list)
    // Material, store and invoice are inner joins, so an item without one of them is not returned.
    // The tax table is a left join, which keeps items that have no situation code yet.
    s +=
           "  FROM KODRU_MAT.ITEM_ENTRADA I\n"
           "  JOIN KODRU_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL\n"
           "  JOIN KODRU_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = I.CODIGO_ALMOXARIFADO\n"
           "  JOIN KODRU_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA\n"
           "  LEFT JOIN KODRU_FIS.SITUACAO_TRIBUTARIA ST ON ST.CODIGO_SITUACAO_TRIBUTARIA = I.CODIGO_SITUACAO_TRIBUTARIA\n";
    if (Tela) s +=
           "  LEFT JOIN KODRU_FIS.SITUACAO_TRIBUTARIA_IPI SI ON SI.CODIGO_SITUACAO_IPI = I.SITUACAO_TRIBUTARIA_IPI\n";
    // Joined by the PIS code alone, so the COFINS flags come from the row of the item's PIS
    // situation and not from SITUACAO_TRIBUTARIA_COFINS.
    s +=
           "  LEFT JOIN KODRU_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS SP ON SP.CODIGO_SITUACAO_PIS_COFINS = I.SITUACAO_TRIBUTARIA_PIS\n";
    if (Tela) s +=
           "  LEFT JOIN KODRU_MAT.NATUREZA_OPERACAO NO ON NO.CODIGO_NATUREZA_OPERACAO = I.CODIGO_NATUREZA_OPERACAO\n"
           "  LEFT JOIN KODRU_FIS.BASE_CREDITO_PIS_COFINS BC ON BC.CODIGO_CREDITO = I.CODIGO_BASE_CREDITO\n"
           "  LEFT JOIN KODRU_FIS.TIPO_CREDITO_PIS_COFINS TC ON TC.CODIGO_CREDITO = I.CODIGO_TIPO_CREDITO\n"
           "  LEFT JOIN KODRU_MAT.UNIDADE_MEDIDA UM ON UM.CODIGO_UNIDADE_MEDIDA = I.UNIDADE_ENTRADA\n"
           "  LEFT JOIN KODRU_FIS.CLASSIFICACAO_FISCAL CF ON CF.ID_CLASSIFICACAO_FISCAL = M.ID_CLASSIFICACAO_FISCAL\n"
           "  LEFT JOIN KODRU_FIS.TIPO_IMPOSTO TI ON TI.CODIGO_TIPO_IMPOSTO = I.CODIGO_TIPO_IMPOSTO\n";
    // An item with a null ID_ITEM_NOTA matches nothing and keeps its row with null amounts. For
    // the walk the join adds no column, but an item with more than one ledger line would still
    // come out more than once, so leaving it out is equivalent only while no item is in the books.
    if (Livro) s +=
           // Only ledger lines that can meet an item of this invoice: none to look for while no
           // item of it is in the books yet.
           "  LEFT JOIN (SELECT * FROM KODRU_FIS.V_NOTA_ENTRADA_ICMS WHERE " + LinhasDoLivro() + ") VI ON VI.ID_ITEM_NOTA = I.ID_ITEM_NOTA\n"
           "  LEFT JOIN (SELECT * FROM KODRU_FIS.V_NOTA_ENTRADA_PIS_COFINS WHERE " + LinhasDoLivro() +
           ") VP ON VP.ID_ITEM_NOTA = I.ID_ITEM_NOTA\n";
    s +=
           " WHERE I.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada\n"
           "   AND I.CODIGO_ALMOXARIFADO > 0 AND I.CODIGO_MATERIAL > 0 AND I.SEQUENCIAL_NOTA_ENTRADA > 0\n"
           " ORDER BY I.SEQUENCIAL_ITEM_ENTRADA";
    return s;
}

}  // namespace

std::string SQLConsultaItemEntrada() {
    static const std::string sql = MontaConsultaItemEntrada(true);
    return sql;
}

// Pass true as soon as any item of the invoice has an ID_ITEM_NOTA; false saves the two ledger
// joins. Both texts are built on the first call, whichever is asked for.
std::string SQLConsultaItemEntradaFechamento(bool ItensNoLivro) {
    static const std::string comLivro = MontaConsultaItemEntrada(false), semLivro = MontaConsultaItemEntrada(false, false);
    return ItensNoLivro ? comLivro : semLivro;
}

namespace {

using vs::itens::Consulta;
using vs::itens::QueryPtr;

// A field the dataset does not have is passed over in silence. This lets the defaults run on
// datasets with fewer columns, but it also means that a mistyped name goes unnoticed.
void Define(TDataSet& d, const std::string& campo, const Variant& v) {
    if (TField* f = d.FindField(campo)) f->SetValue(v);
}

}  // namespace

// Fills the defaults of the row being inserted in Item. The result says whether the operation code
// was taken over from the invoice's last item; on false the caller still has to choose one,
// although the other defaults, and perhaps the tax situation, are already set.
// SEQUENCIAL_MATERIAL, which the insert also writes, is not given a value here.
bool NovoItemEntrada(TDataSet& Item, const TNovoItem& N) {
    Define(Item, "SEQUENCIAL_ITEM_ENTRADA", ProximaSequencia("kodru_mat.sq_item_entrada"));
    Define(Item, "SEQUENCIAL_NOTA_ENTRADA", N.sequencialNota);
    {
        QueryPtr c = Consulta(
            "SELECT /*PRG #1754*/ credita_icms, credita_ipi, credita_diferencial_aliquota"
            "  FROM kodru_mat.categoria_nota_entrada WHERE sequencial_categoria_entrada = :categoria");
        c->ParamByName("categoria")->SetAsFloat(N.categoria);
        c->Open();
        // Without a category row the item credits ICMS and not IPI, and the rate differential flag
        // is not touched. With one, the three flags are taken as stored; an empty ICMS or IPI flag
        // still ends up as 0 in the table through the NVL of the insert, while an empty
        // differential flag stays null.
        if (c->IsEmpty()) {
            Define(Item, "CREDITA_ICMS", 1);
            Define(Item, "CREDITA_IPI", 0);
        } else {
            Define(Item, "CREDITA_ICMS", c->Fields[0]->Value());
            Define(Item, "CREDITA_IPI", c->Fields[1]->Value());
            Define(Item, "CREDITA_DIFERENCIAL_ALIQUOTA", c->Fields[2]->Value());
        }
    }
    // The six flags are set through their copies ending in 1 because the insert reads those.
    // CREDITA_ICMS, CREDITA_IPI and CREDITA_DIFERENCIAL_ALIQUOTA must stay out of this list: it
    // runs after the category was read and would put them back to 0.
    for (const char* z :
         {"CREDITA_PIS", "CREDITA_COFINS", "VALOR_UNITARIO_ITEM", "PERCENTUAL_DESCONTO_ITEM", "VALOR_DESCONTO_ITEM",
          "VALOR_MERCADORIA", "APLICACAO_DIRETA", "VALOR_BASE_DEPRECIACAO_BEM", "VIDA_UTIL_BEM", "TAXA_DEPRECIACAO_BEM",
          "VALOR_DEPRECIACAO_ACUMULADA", "VALOR_BASE_CIAP_BEM", "NUMERO_PARCELA_CIAP_BEM", "VALOR_ORIGINAL_CIAP_BEM",
          "GERAR_CIAP_BEM", "BASE_CALCULO_ICMS_ST", "ALIQUOTA_ICMS_ST", "ALIQUOTA_REDUCAO_ICMS_ST", "VALOR_ICMS_ST",
          "BASE_CALCULO_ICMS_ST_RETIDO", "ALIQUOTA_ICMS_ST_RETIDO", "ALIQUOTA_RED_ICMS_ST_RETIDO", "CREDITA_ICMS_ST",
          "DESPESAS_ACESSORIAS", "TRIBUTACAO_ALTERADA_MANUAL", "ALIQUOTA_PERCENTUAL_PIS", "ALIQUOTA_PERCENTUAL_COFINS",
          "BASE_CALCULO_PIS", "BASE_CALCULO_COFINS", "VALOR_PIS_NFE", "VALOR_COFINS_NFE", "ALIQUOTA_PIS", "ALIQUOTA_COFINS",
          "CREDITO_PRESUMIDO_PIS_COFINS", "BASE_CALCULO_ISS", "ALIQUOTA_ISS", "VALOR_ISS", "BASE_CALCULO_IMPORTACAO",
          "DESPESAS_ADUANEIRAS", "VALOR_IMPOSTO_IMPORTACAO", "IOF", "DESTACA_IPI_BASE_CALCULO_ICMS", "DESCONTO_NOTA",
          "VALOR_ICMS_ST_RETIDO", "IMPRIME_OBS_LIVROS", "IMPORT_VALOR_ADICIONAL_RENOV", "NAO_CONSIDERA_DESCONTO",
          "LIBERADO_VALOR_ICMS_NFE1", "LIBERADO_VALOR_IPI_NFE1", "LIBERADO_VALOR_PIS_NFE1", "LIBERADO_VALOR_COFINS_NFE1",
          "LIBERADO_VALOR_ISS1", "LIBERA_VALOR_DESONERACAO1", "LIBERA_RETENCAO_PRINCIPAL", "LIBERA_RETENCAO_ADICIONAL",
          "LIBERA_BASE_DIF_ALIQUOTA", "BASE_DIFERENCIAL_ALIQUOTA", "ICMS_DIFERIDO", "ALIQUOTA_DESONERACAO",
          "VALOR_DESONERACAO", "VALOR_ICMS_DESTACADO_NFE", "ALIQUOTA_ESTADO_ORIGEM", "VALOR_DIFERENCIAL_ALIQUOTA",
          "QBCMONORETEN", "ADREMICMSRETEN", "VICMSMONORETEN", "LIBERA_QBCMONORETEN", "LIBERA_VICMSMONORETEN",
          "VICMSMONOOP", "VICMSMONODIF", "QBCMONORET", "ADREMICMSRET", "VICMSMONORET", "LIBERA_QBCMONORET",
          "LIBERA_VICMSMONORET", "PERCENTUAL_DESTINO", "PERCENTUAL_INDICE_MISTURA", "BASE_CALCULO_FCP_ST",
          "ALIQUOTA_CALCULO_FCP_ST", "VALOR_FCP_ST", "BASE_CALCULO_FCP_ST_RET", "ALIQUOTA_CALCULO_FCP_ST_RET",
          "VALOR_FCP_ST_RET", "PREV_POSSUI_CONTRIBUICAO"})
        Define(Item, z, 0);
    for (const char* um : {"CALCULAR_DEPRECIACAO", "TPVIA_TRANSPORTE_INTERMEDIARIO", "IMPORT_TIPO_INTERMEDIADOR"})
        Define(Item, um, 1);
    // The same 9 that the insert and the update write for an empty field, so the row shows from
    // the start what would be stored.
    Define(Item, "MOTREDADREM", 9);
    Define(Item, "SITUACAO_TRIBUTARIA_PIS", "70");
    Define(Item, "SITUACAO_TRIBUTARIA_COFINS", "70");
    if (N.paraguai || !N.paisBrasil) Define(Item, "SITUACAO_TRIBUTARIA_IPI", "003");
    // For other items the field is not set, and the insert writes it as it stands because TIPO_DI
    // has no NVL.
    if (N.importacao) Define(Item, "TIPO_DI", 0);

    // The last item is the one with the highest sequence number. This reads the table and not
    // Item, so rows that are still to be written, the new one among them, are not seen.
    QueryPtr u = Consulta(
        "SELECT /*PRG #1754*/ codigo_natureza_operacao, codigo_situacao_tributaria FROM kodru_mat.item_entrada"
        " WHERE sequencial_item_entrada = (SELECT MAX(sequencial_item_entrada) FROM kodru_mat.item_entrada"
        "                                   WHERE sequencial_nota_entrada = :nota)");
    u->ParamByName("nota")->SetAsFloat(N.sequencialNota);
    u->Open();
    if (u->IsEmpty()) return false;
    const Variant cfop = u->Fields[0]->Value(), cst = u->Fields[1]->Value();
    // Set before the operation code is tested, so it carries over even when the function then
    // returns false. On insert this value also goes into SITUACAO_TRIBUTARIA_ICMS.
    if (!cst.IsNullOrEmpty()) Define(Item, "CODIGO_SITUACAO_TRIBUTARIA", cst);
    if (cfop.IsNullOrEmpty()) return false;
    Define(Item, "CODIGO_NATUREZA_OPERACAO", cfop);
    return true;
}
