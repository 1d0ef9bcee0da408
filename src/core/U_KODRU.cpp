/*
 * Serves the program with SQL look-ups, settings, session data, audit rows and text helpers on the
 * "Data_Base" connection. Table and column names given to the look-ups pass NameChecker before
 * they enter a statement, while key values are bound as parameters. While a TLeituraUnicaCatalogos
 * lives, the thread's lidos keeps catalogue rows and values; an execution hook empties it when a
 * statement may write a watched table, as does a change of session. TPausaLeituraUnica suspends
 * this and has the data read again afterwards. Both guards put the earlier hook back, so they must
 * be destroyed in the reverse order of their creation.
 */
#include "src/core/U_KODRU.h"

#include <unistd.h>

#include <array>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/data/StatementWatch.h"
#include "platform/rtl/SysUtils.h"

// RegistraLogAuditoria writes no row while this is false, as it is at start.
bool AuditoriaLiberada = false;

namespace {

using QueryPtr = std::unique_ptr<TQuery, TComponentFree>;

// The query has no owner; QueryPtr frees it when it goes out of scope, on an exception as well.
// Each item of linhas becomes a line of the statement.
QueryPtr NovaConsulta(const std::vector<std::string>& linhas = {}) {
    QueryPtr q(new TQuery(nullptr));
    q->DatabaseName = "Data_Base";
    for (const std::string& l : linhas) q->SQL.Add(l);
    return q;
}

// ---------------------------------------------------------------- names put into SQL text

// The words that would let a name argument reach past its place in the statement.
bool Reservada(const std::string& w) {
    // Compared without regard to case. The list is what tells an alias from the next clause: in
    // "CLIENTE WHERE" the second word has the form of an alias and is refused because it stands
    // here.
    static const char* const words[] = {
        "SELECT", "FROM", "WHERE", "UNION", "MINUS", "INTERSECT", "INSERT", "UPDATE", "DELETE", "MERGE",
        "DROP", "ALTER", "CREATE", "GRANT", "REVOKE", "TRUNCATE", "INTO", "VALUES", "SET", "ORDER",
        "GROUP", "HAVING", "CONNECT", "START", "JOIN", "ON", "BEGIN", "END", "DECLARE", "EXECUTE",
        "COMMIT", "ROLLBACK", "AND", "OR", "NOT", "LIKE", "IN", "IS", "EXISTS", "BETWEEN", "FOR",
        "WITH", "AS", "CASE", "WHEN", "THEN", "ELSE", "ALL", "ANY", "DISTINCT", "LOCK", "TABLE"};
    for (const char* r : words)
        if (SameText(w, r)) return true;
    return false;
}

// A piece of a name argument as Lex cuts it. Quoted and Text keep their quotes in text, and an End
// token closes the list, so the parser can look at the current token without a bounds check.
struct Token {
    enum Kind { Name, Quoted, Number, Text, Symbol, End } kind = End;
    std::string text;
};

// A recursive-descent check of a name argument. The constructor cuts the text into tokens, and a
// public check then consumes them by moving i_ forward, so one object serves one check. The text
// is held by reference and has to outlive the object.
class NameChecker {
public:
    explicit NameChecker(const std::string& s) : s_(s) { Lex(); }

    // Accepts tables with an optional owner and alias, separated by commas: "KODRU_FIS.EMPRESA E,
    // KODRU_MAT.ESTADO" is read as name, alias, comma, name. Anything left over fails at AtEnd,
    // and an empty text fails because a name is required.
    bool TableList() {
        do {
            if (!QualifiedName()) return false;
            if (At(Token::Name)) {  // alias
                if (Reservada(Cur().text)) return false;
                ++i_;
            }
        } while (Eat(","));
        return AtEnd();
    }

    // With allowAliases false one expression is read and the loop ends: a comma after it stays
    // unread and AtEnd refuses the text. The continue after a "*" jumps to the loop's condition,
    // so in a list a comma may follow the star too.
    bool ColumnList(bool allowAliases) {
        do {
            if (Eat("*")) continue;
            if (!Expr()) return false;
            if (allowAliases) {
                if (At(Token::Name) && SameText(Cur().text, "AS")) ++i_;
                if (At(Token::Name) || At(Token::Quoted)) {
                    if (At(Token::Name) && Reservada(Cur().text)) return false;
                    ++i_;
                }
            }
        } while (allowAliases && Eat(","));
        return AtEnd();
    }

    bool SingleName() { return QualifiedName() && AtEnd(); }

    bool ok() const { return lexOk_; }

private:
    const std::string& s_;
    std::vector<Token> t_;
    std::size_t i_ = 0;
    bool lexOk_ = true;

    static bool NameChar(char c) {
        unsigned char u = static_cast<unsigned char>(c);
        return std::isalnum(u) || c == '_' || c == '$' || c == '#';
    }

    // Blanks and control characters separate tokens. A character outside the forms below, such as
    // ';', '=' or ':', ends in Bad, so a comparison, a bind or a second statement does not pass as
    // a name.
    void Lex() {
        std::size_t p = 0;
        while (p < s_.size()) {
            char c = s_[p];
            if (static_cast<unsigned char>(c) <= ' ') {
                ++p;
                continue;
            }
            if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
                std::size_t b = p;
                while (p < s_.size() && NameChar(s_[p])) ++p;
                t_.push_back({Token::Name, s_.substr(b, p - b)});
            } else if (std::isdigit(static_cast<unsigned char>(c))) {
                std::size_t b = p;
                while (p < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[p])) || s_[p] == '.')) ++p;
                t_.push_back({Token::Number, s_.substr(b, p - b)});
            } else if (c == '"') {
                std::size_t e = s_.find('"', p + 1);
                if (e == std::string::npos || e == p + 1) return Bad();
                t_.push_back({Token::Quoted, s_.substr(p, e - p + 1)});
                p = e + 1;
            } else if (c == '\'') {
                // A doubled quote stands for one quote and does not end the text: in 'D''AGUA' the
                // scan steps over the pair and stops at the last quote. A text left open reaches
                // the end of the input and is refused.
                std::size_t q = p + 1;
                for (;;) {
                    if (q >= s_.size()) return Bad();
                    if (s_[q] == '\'') {
                        if (q + 1 < s_.size() && s_[q + 1] == '\'') {
                            q += 2;
                            continue;
                        }
                        break;
                    }
                    ++q;
                }
                t_.push_back({Token::Text, s_.substr(p, q - p + 1)});
                p = q + 1;
            } else if (s_.compare(p, 2, "||") == 0) {
                t_.push_back({Token::Symbol, "||"});
                p += 2;
            } else if (std::string(".,()+-*/").find(c) != std::string::npos) {
                // Both signs are ordinary operators, but paired like this they would open a SQL
                // comment and hide the rest of the statement. "A - -1", with a blank between the
                // signs, is still accepted.
                if ((c == '-' && p + 1 < s_.size() && s_[p + 1] == '-') ||
                    (c == '/' && p + 1 < s_.size() && s_[p + 1] == '*'))
                    return Bad();  // a comment
                t_.push_back({Token::Symbol, std::string(1, c)});
                ++p;
            } else {
                return Bad();
            }
        }
        t_.push_back({Token::End, ""});
    }

    // Leaves a lone End token, so Cur() stays valid, and sets lexOk_ to false, so AtEnd refuses
    // the text whatever path the parser takes.
    void Bad() {
        lexOk_ = false;
        t_.assign(1, Token{Token::End, ""});
    }

    const Token& Cur() const { return t_[i_]; }
    bool At(Token::Kind k) const { return Cur().kind == k; }
    bool AtEnd() const { return lexOk_ && At(Token::End); }
    // Moves on only after a match, so callers can try one symbol after another. No method steps
    // past End, which is what keeps Cur() within t_.
    bool Eat(const char* sym) {
        if (At(Token::Symbol) && Cur().text == sym) {
            ++i_;
            return true;
        }
        return false;
    }

    // A quoted name passes whatever word it holds, since SQL reads it as an identifier; a bare one
    // must not be a reserved word.
    bool Ident() {
        if (At(Token::Quoted)) {
            ++i_;
            return true;
        }
        if (At(Token::Name) && !Reservada(Cur().text)) {
            ++i_;
            return true;
        }
        return false;
    }

    bool QualifiedName() {
        if (!lexOk_ || !Ident()) return false;
        while (Eat("."))
            if (!Ident()) return false;
        return true;
    }

    // Reads one operand: a signed operand, a literal, NULL, an expression in parentheses, or a
    // name with optional call arguments. "NVL(VALOR, 0)" is taken as the name NVL, "(", the
    // expressions VALOR and 0, and ")". A "*" may stand as an argument, as in COUNT(*).
    bool Term() {
        if (Eat("-")) return Term();
        if (At(Token::Number) || At(Token::Text)) {
            ++i_;
            return true;
        }
        if (At(Token::Name) && SameText(Cur().text, "NULL")) {
            ++i_;
            return true;
        }
        if (Eat("(")) return Expr() && Eat(")");
        if (!QualifiedName()) return false;
        if (Eat("(")) {
            if (Eat(")")) return true;
            do {
                if (Eat("*")) continue;
                if (!Expr()) return false;
            } while (Eat(","));
            return Eat(")");
        }
        return true;
    }

    // Operators are taken from left to right without precedence, because the text is checked for
    // its shape and not evaluated.
    bool Expr() {
        if (!Term()) return false;
        while (Eat("+") || Eat("-") || Eat("*") || Eat("/") || Eat("||"))
            if (!Term()) return false;
        return true;
    }
};

[[noreturn]] void NomeInvalido(const std::string& texto) {
    throw EDatabaseError("Nome inválido no comando SQL: \"" + texto + "\"");
}

// The look-ups pass the program's own few names again and again: a text found good is
// remembered (per kind of check and thread), a bad one is checked, and refused, every time.
enum class Checagem { Tabelas, Coluna, Colunas, Nome };

template <class F>
void ValidaUmaVez(Checagem tipo, const std::string& t, F aceita) {
    // One set per value of Checagem, so a further kind needs a larger array. A text good as a list
    // of columns may be bad as a single one, which is why the kinds do not share a set.
    thread_local std::unordered_set<std::string> bons[4];
    auto& vistos = bons[static_cast<int>(tipo)];
    if (vistos.count(t)) return;
    NameChecker c(t);
    // NomeInvalido throws, so a refused text does not get as far as the insert below.
    if (!aceita(c)) NomeInvalido(t);
    // Bounds the memory: at 4096 texts the set is emptied, and the names are checked once more as
    // they come back.
    if (vistos.size() >= 4096) vistos.clear();
    vistos.insert(t);
}

void ValidaTabelas(const std::string& t) {
    ValidaUmaVez(Checagem::Tabelas, t, [](NameChecker& c) { return c.TableList(); });
}

// One column or expression, with no alias and no comma: "NVL(ATIVA, 0)" passes, "UF, NOME" does
// not.
void ValidaColuna(const std::string& t) {
    ValidaUmaVez(Checagem::Coluna, t, [](NameChecker& c) { return c.ColumnList(false); });
}

void ValidaColunas(const std::string& t) {
    ValidaUmaVez(Checagem::Colunas, t, [](NameChecker& c) { return c.ColumnList(true); });
}

void ValidaNome(const std::string& t) {
    ValidaUmaVez(Checagem::Nome, t, [](NameChecker& c) { return c.SingleName(); });
}

// The extra condition is the program's own text: it may not end the statement or hide the
// rest of it in a comment.
void ValidaCondicao(const std::string& t) {
    // The forbidden marks count only outside quoted texts: "NOME = 'A;B'" passes, "ATIVA = 1; X"
    // does not. A doubled quote flips inText twice and so changes nothing. A text left open is
    // refused because it would swallow the parenthesis that ComandoBusca adds after the condition.
    bool inText = false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        char c = t[i];
        if (c == '\'') {
            inText = !inText;
            continue;
        }
        if (inText) continue;
        if (c == ';' || t.compare(i, 2, "--") == 0 || t.compare(i, 2, "/*") == 0 || t.compare(i, 2, "*/") == 0)
            NomeInvalido(t);
    }
    if (inText) NomeInvalido(t);
}

// Colunas is not checked here: BuscaValor checks it as a single column and BuscaRegistro as a list
// before they call. The parentheses round the condition keep an OR in it from loosening the key:
// "A = 1 OR B = 2" is sent as "AND (A = 1 OR B = 2)" after the comparison with :1.
std::vector<std::string> ComandoBusca(const std::string& Tabela, const std::string& Colunas,
                                      const std::string& CampoChave, const std::string& Condicao) {
    ValidaTabelas(Tabela);
    ValidaColuna(CampoChave);
    ValidaCondicao(Condicao);
    std::vector<std::string> linhas{"SELECT " + Colunas + " FROM " + Tabela + " WHERE " + CampoChave + " = :1"};
    if (!Condicao.empty()) linhas.push_back("AND (" + Condicao + ")");
    return linhas;
}

// Null stands both for no row and for a Null in the first column, so callers of this cannot tell
// the two apart.
Variant PrimeiroValor(TQuery& q) {
    q.Open();
    if (q.IsEmpty() || q.FieldCount() == 0) return Variant::Null();
    return q.Fields[0]->Value();
}

// Whole catalogue rows by table and key: the columns' names beside their values, none without a row.
struct RegistroLido {
    // The two vectors run in parallel, by position. A row that was looked for and not found is
    // kept with valores empty, so that a missing key is not asked for again.
    std::shared_ptr<const std::vector<vs::data::ColumnInfo>> colunas;
    std::vector<Variant> valores;
};

}  // namespace

// What a run read once while a TLeituraUnicaCatalogos lives: values and first rows by statement
// and key, whole catalogue rows by table and key.
struct TLidosCatalogo {
    // LeUmaVez fills valores, LinhaCatalogo fills linhas and CamposDoRegistro fills registros. A
    // further map would have to be cleared in EsqueceLidos and counted in the test for emptiness
    // in EsqueceSeEscreveCatalogo.
    std::unordered_map<std::string, Variant> valores;
    std::unordered_map<std::string, std::vector<Variant>> linhas;
    std::unordered_map<std::string, RegistroLido> registros;
};

namespace {

// Per thread: a run serves the thread that began it, and other threads go on reading the database.
// The data belongs to the TLeituraUnicaCatalogos that set this pointer.
thread_local TLidosCatalogo* lidos = nullptr;  // none outside a run

// Look-ups compare the whole name with its owner, so a table passed with an alias or without its
// owner is read every time. A table added here is also watched for writes.
const char* const kCatalogos[] = {
    "KODRU.CONFIG_KODRU",
    "KODRU_MAT.CATEGORIA_NOTA_ENTRADA",
    "KODRU_FIS.MODELO_DOCUMENTO_EFD",
    "KODRU_MAT.NATUREZA_OPERACAO",
    "KODRU_FIS.SITUACAO_TRIBUTARIA",
    "KODRU_FIS.SITUACAO_TRIBUTARIA_IPI",
    "KODRU_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS",
    "KODRU_FIS.EMPRESA",
    "KODRU_MAT.NOTA_ENTRADA_PARAMETROS",
    "KODRU_MAT.PARAMETRO_MATERIAIS",
    // Nothing of this system writes states or entities.
    "KODRU_MAT.ESTADO",
    "KODRU_VEN.ENTIDADE",
};

// Tables a run reads once only through LinhaCatalogo, by a statement of its own (never a single
// column looked up by BuscaValor, which reads them every time): suppliers and rural properties
// (the supplier's rural-property check), the company's e-document settings. Nothing of this
// system writes them inside a run; a write in the run has everything read again, as a
// catalogue's does.
const char* const kLidasPorLinha[] = {
    "KODRU_MAT.FORNECEDOR",
    "KODRU_VEN.PROPRIEDADE_RURAL",
    "KODRU_NFE.PARAMETROS",
};

bool Catalogo(const std::string& Tabela) {
    for (const char* c : kCatalogos)
        if (SameText(Tabela, c)) return true;
    return false;
}

// Whether `cumpre` holds for a table whose write in a run has what the run read read again: a
// catalogue or one read by row.
template <typename F>
bool AlgumaVigiada(F&& cumpre) {
    // Stops at the first table for which cumpre is true. One that keeps returning false visits
    // both lists, which is how EscreveCatalogo collects the names.
    for (const char* c : kCatalogos)
        if (cumpre(c)) return true;
    for (const char* c : kLidasPorLinha)
        if (cumpre(c)) return true;
    return false;
}

bool LidaPorLinha(const std::string& Tabela) {
    return AlgumaVigiada([&](const char* c) { return SameText(Tabela, c); });
}

// The 256 answers are worked out once, so scanning a statement costs one table access per byte.
// The cast to unsigned char keeps bytes above 127 from becoming negative indexes.
bool LetraDeNome(char c) {
    static const auto tabela = [] {
        std::array<bool, 256> t{};
        for (int i = 0; i < 256; ++i) t[static_cast<std::size_t>(i)] = std::isalnum(i) || i == '_' || i == '$' || i == '#';
        return t;
    }();
    return tabela[static_cast<unsigned char>(c)];
}

// Comments are skipped like blanks, so a statement that opens with one still shows its verb. A
// comment left open takes the scan to the end of the text.
std::size_t PulaBrancos(const std::string& t, std::size_t i) {
    while (i < t.size()) {
        if (std::isspace(static_cast<unsigned char>(t[i]))) {
            ++i;
        } else if (t.compare(i, 2, "/*") == 0) {
            std::size_t f = t.find("*/", i + 2);
            i = f == std::string::npos ? t.size() : f + 2;
        } else if (t.compare(i, 2, "--") == 0) {
            std::size_t f = t.find('\n', i);
            i = f == std::string::npos ? t.size() : f + 1;
        } else {
            break;
        }
    }
    return i;
}

// Dots and double quotes belong to the word, so KODRU_FIS."EMPRESA" comes back in one piece. i is
// left just after it for the next call. The result is empty when something else, such as a
// parenthesis, stands there, and it points into t, which has to outlive it.
std::string_view PalavraEm(const std::string& t, std::size_t& i) {
    i = PulaBrancos(t, i);
    std::size_t ini = i;
    while (i < t.size() && (LetraDeNome(t[i]) || t[i] == '.' || t[i] == '"')) ++i;
    return std::string_view(t).substr(ini, i - ini);
}

// The table's own name, without its owner.
std::string_view SemDono(std::string_view nome) {
    std::size_t ponto = nome.rfind('.');
    return ponto == std::string_view::npos ? nome : nome.substr(ponto + 1);
}

// Owners are dropped on both sides, so EMPRESA, KODRU_FIS.EMPRESA and a table of that name under
// another owner count alike. At worst the run reads something again without need.
bool NomeDeCatalogo(std::string_view nome) {
    return AlgumaVigiada([&](const char* c) { return SameText(SemDono(nome), SemDono(c)); });
}

// Whether a statement may write a catalogue: an INSERT, UPDATE, DELETE or MERGE by the table it
// names; anything else (a block, a call) by any catalogue's name standing anywhere as a word.
bool EscreveCatalogo(const std::string& sql) {
    // For "DELETE FROM KODRU_FIS.EMPRESA" the verb is DELETE, FROM is passed over and alvo is
    // KODRU_FIS.EMPRESA; the FROM may also be absent. Statements whose target is no plain name,
    // such as "INSERT ALL" or "UPDATE (SELECT", leave alvo empty and go on to the search by word.
    std::size_t i = 0;
    std::string_view verbo = PalavraEm(sql, i);
    std::string_view alvo;
    if (SameText(verbo, "INSERT") || SameText(verbo, "MERGE")) {
        if (SameText(PalavraEm(sql, i), "INTO")) alvo = PalavraEm(sql, i);
    } else if (SameText(verbo, "UPDATE")) {
        alvo = PalavraEm(sql, i);
    } else if (SameText(verbo, "DELETE")) {
        alvo = PalavraEm(sql, i);
        if (SameText(alvo, "FROM")) alvo = PalavraEm(sql, i);
    } else if (SameText(verbo, "SELECT") || SameText(verbo, "LOCK")) {
        return false;
    }
    std::string nome;
    for (char c : alvo)
        if (c != '"') nome += c;
    if (!nome.empty()) return NomeDeCatalogo(nome);
    // Word by word: a catalogue's own name standing as a word (alone or after its owner's).
    static const std::vector<std::string_view> proprios = [] {
        // The views point into string literals, which last as long as the program, so the static
        // list may keep them.
        std::vector<std::string_view> v;
        AlgumaVigiada([&](const char* c) {
            v.push_back(SemDono(c));
            return false;
        });
        return v;
    }();
    // A dot ends a word here: KODRU_FIS.EMPRESA gives KODRU_FIS and EMPRESA, and the second
    // matches, while CODIGO_EMPRESA is one word and does not. Words inside comments and quoted
    // texts count as well, which costs no more than another read.
    for (std::size_t p = 0; p < sql.size();) {
        if (!LetraDeNome(sql[p])) {
            ++p;
            continue;
        }
        std::size_t fim = p;
        while (fim < sql.size() && LetraDeNome(sql[fim])) ++fim;
        const std::string_view palavra = std::string_view(sql).substr(p, fim - p);
        for (std::string_view proprio : proprios)
            if (palavra.size() == proprio.size() && SameText(palavra, proprio)) return true;
        p = fim;
    }
    return false;
}

// Needs a run in progress: lidos is used without a test.
void EsqueceLidos() {
    lidos->valores.clear();
    lidos->linhas.clear();
    lidos->registros.clear();
}

// Statements the hook was told of, and screens shown in the middle of a run (MarcaComandos).
thread_local unsigned long long comandosExecutados = 0;

// A write of a catalogue while a run keeps what it read: everything kept is read again.
void EsqueceSeEscreveCatalogo(const std::string& sql, std::size_t hash) {
    // Counted before the early return, because MarcaComandos also needs the statements executed
    // while the run has kept nothing yet.
    ++comandosExecutados;
    if (!lidos || (lidos->valores.empty() && lidos->linhas.empty() && lidos->registros.empty())) return;
    // The same few texts run over and over: each is looked at once.
    thread_local std::unordered_map<std::size_t, std::pair<std::size_t, bool>> vistos;
    // The verdict is found by the text's hash and confirmed by its length. When the length
    // differs, the text is examined and its verdict replaces the old one.
    auto it = vistos.find(hash);
    if (it == vistos.end() || it->second.first != sql.size()) {
        if (vistos.size() > 4096) vistos.clear();
        it = vistos.insert_or_assign(hash, std::pair{sql.size(), EscreveCatalogo(sql)}).first;
    }
    if (it->second.second) EsqueceLidos();
}

// What a run keeps is of the session it was read on: on another (connected again) it is read again.
thread_local unsigned long long sessaoDosLidos = 0;
// Has to run before what a run keeps is looked up, and needs lidos set. The serial outlives a run,
// so the first call in a new run may clear maps that are still empty, which does no harm. 0 stands
// for no database object.
void ConfereSessaoDosLidos() {
    const TDatabase* banco = TDatabase::FindDatabase("Data_Base");
    const unsigned long long sessao = banco ? banco->SessionSerial() : 0;
    if (sessao == sessaoDosLidos) return;
    sessaoDosLidos = sessao;
    EsqueceLidos();
}

// Outside a run, or for a table that is no catalogue, le runs each time and chave is not used. The
// result is stored after le returns, so a read that throws leaves nothing behind; a Null is kept
// like other values.
template <class F>
Variant LeUmaVez(const std::string& Tabela, const std::string& chave, F le) {
    if (!lidos || !Catalogo(Tabela)) return le();
    ConfereSessaoDosLidos();
    if (auto it = lidos->valores.find(chave); it != lidos->valores.end()) return it->second;
    Variant v = le();
    lidos->valores.emplace(chave, v);
    return v;
}

}  // namespace

TLeituraUnicaCatalogos::TLeituraUnicaCatalogos() {
    // In a nested object proprios_ stays empty, which tells its destructor that there is nothing
    // to undo.
    if (lidos) return;  // (inside another run: that one keeps what is read)
    proprios_ = std::make_unique<TLidosCatalogo>();
    lidos = proprios_.get();
    ganchoAntes_ = vs::data::SetExecHook(&EsqueceSeEscreveCatalogo);
}

TLeituraUnicaCatalogos::~TLeituraUnicaCatalogos() {
    if (!proprios_) return;
    vs::data::SetExecHook(ganchoAntes_);
    // Has to happen in this body: proprios_ is destroyed right after it, and lidos would be left
    // pointing at freed data.
    lidos = nullptr;
}

// Two equal marks taken in a run mean that between them the hook was told of no statement and no
// TPausaLeituraUnica began or ended on this thread.
unsigned long long MarcaComandos() {
    // Outside a run nothing is watched: two marks are never the same.
    if (!lidos) return ++comandosExecutados;
    return comandosExecutados;
}

// During the pause lidos is null, so catalogue look-ups go to the database as they do outside a
// run, and with the hook off no write is noticed.
TPausaLeituraUnica::TPausaLeituraUnica() {
    ++comandosExecutados;  // the user may act there
    guardados_ = lidos;
    lidos = nullptr;
    gancho_ = vs::data::SetExecHook(nullptr);
}

TPausaLeituraUnica::~TPausaLeituraUnica() {
    ++comandosExecutados;
    lidos = guardados_;
    vs::data::SetExecHook(gancho_);
    // Writes made during the pause were not watched, so nothing kept from before it may be used
    // again. A pause made outside a run has nothing to drop.
    if (lidos) EsqueceLidos();
}

namespace {

// Gives the asked columns of the first row found, in the order asked, or an empty vector without a
// row. In a run a catalogue's row is fetched whole once, and later calls pick other columns from
// it; otherwise just the asked columns are selected. An empty ColunaChave reads the table without
// a WHERE, as for the settings, and Chave is then not bound.
std::vector<Variant> CamposDoRegistro(const std::string& Tabela, const std::string& ColunaChave, const Variant& Chave,
                                      const std::string_view* Colunas, std::size_t Quantas) {
    ValidaTabelas(Tabela);
    if (!ColunaChave.empty()) ValidaColuna(ColunaChave);
    // (made only for a read: a row a run already holds needs no text)
    auto onde = [&] { return ColunaChave.empty() ? std::string() : " WHERE " + ColunaChave + " = :1"; };
    auto le = [&](const std::string& campos) {
        QueryPtr q = NovaConsulta({"SELECT " + campos + " FROM " + Tabela + onde()});
        if (!ColunaChave.empty()) q->ParamByName("1")->SetValue(Chave);
        q->Open();
        std::vector<Variant> linha;
        if (q->IsEmpty()) return linha;
        for (int i = 0; i < q->FieldCount(); ++i) linha.push_back(q->Fields[i]->Value());
        return linha;
    };
    // Also the way out when the kept row cannot serve: an expression such as "NVL(UF, 'X')" is not
    // among its columns' names, so it is left to the database to evaluate.
    auto soAsPedidas = [&] {
        std::string campos;
        for (std::size_t i = 0; i < Quantas; ++i) {
            ValidaColuna(std::string(Colunas[i]));
            campos += (campos.empty() ? "" : ", ") + std::string(Colunas[i]);
        }
        return le(campos);
    };
    if (!lidos || !Catalogo(Tabela)) return soAsPedidas();
    ConfereSessaoDosLidos();
    // The names case aside (they are ASCII words), then the key's text, made in one piece: every
    // item of a long invoice asks its rows again.
    const std::string valor = VarToStr(Chave);
    std::string chave;
    chave.reserve(Tabela.size() + ColunaChave.size() + 2 + valor.size());
    // Table "kodru_mat.estado", column "uf" and value "SP" give KODRU_MAT.ESTADO, UF and SP with a
    // line break after each name. The breaks keep neighbouring parts from running into each other,
    // and the + 2 in the reserve above counts them.
    auto maiusculas = [&chave](const std::string& nome) {
        for (char c : nome) chave += c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c;
        chave += '\n';
    };
    maiusculas(Tabela);
    maiusculas(ColunaChave);
    chave += valor;
    auto it = lidos->registros.find(chave);
    if (it == lidos->registros.end()) {
        // The whole row straight from the session: its columns' names are all it needs of them.
        RegistroLido r;
        TDatabase* banco = TDatabase::FindDatabase("Data_Base");
        if (!banco) return soAsPedidas();
        vs::data::Params liga;
        if (!ColunaChave.empty()) liga.push_back({"1", Chave});
        std::unique_ptr<vs::data::ICursor> c = banco->Session().OpenCursor("SELECT * FROM " + Tabela + onde(), liga);
        r.colunas = c->SharedColumns();
        // When the cursor has no shared list of columns its own is copied, because the kept row
        // outlives the cursor.
        if (!r.colunas) r.colunas = std::make_shared<const std::vector<vs::data::ColumnInfo>>(c->Columns());
        std::vector<Variant> linha;
        if (c->Fetch(linha)) r.valores = std::move(linha);
        it = lidos->registros.emplace(std::move(chave), std::move(r)).first;
    }
    const RegistroLido& r = it->second;
    if (r.valores.empty()) return {};
    const std::vector<vs::data::ColumnInfo>& colunas = *r.colunas;
    std::vector<Variant> pedidas;
    pedidas.reserve(Quantas);
    for (std::size_t p = 0; p < Quantas; ++p) {
        // Linear search by name; comparing the lengths first settles many mismatches without a
        // call to SameText.
        std::size_t i = 0;
        while (i < colunas.size() && (colunas[i].name.size() != Colunas[p].size() || !SameText(colunas[i].name, Colunas[p]))) ++i;
        if (i == colunas.size()) return soAsPedidas();  // not a column of it: the database says so
        pedidas.push_back(r.valores[i]);
    }
    return pedidas;
}

// Digits may lead, so "1" passes as well. Being no column of the row, it is then passed on to the
// database by CamposDoRegistro.
bool SoNome(std::string_view t) {
    if (t.empty()) return false;
    for (char c : t)
        if (!LetraDeNome(c)) return false;
    return true;
}

std::string_view SemBrancos(std::string_view t) {
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
    return t;
}

// "COLUNA" or "NVL(COLUNA, 0)": the column, and whether a Null reads 0.
bool ColunaDoRegistro(std::string_view t, std::string_view& coluna, bool& nuloZero) {
    // In " nvl( ATIVA , 0 )" the blanks go first, then NVL and the parentheses, and the first
    // comma splits the rest into ATIVA and 0. With another default, or a call as first argument,
    // the part after that comma is not "0" and the answer is false. coluna points into the
    // caller's text.
    t = SemBrancos(t);
    nuloZero = false;
    if (SoNome(t)) {
        coluna = t;
        return true;
    }
    if (t.size() < 4 || !SameText(t.substr(0, 3), "NVL")) return false;
    t = SemBrancos(t.substr(3));
    if (t.size() < 2 || t.front() != '(' || t.back() != ')') return false;
    t = t.substr(1, t.size() - 2);
    const std::size_t virgula = t.find(',');
    if (virgula == std::string_view::npos || SemBrancos(t.substr(virgula + 1)) != "0") return false;
    coluna = SemBrancos(t.substr(0, virgula));
    nuloZero = true;
    return SoNome(coluna);
}

// "" or "COLUNA = 'texto'": the column and the text it must hold.
bool CondicaoDoRegistro(std::string_view t, std::string_view& coluna, std::string_view& texto) {
    // "ATIVA = 'S'" gives ATIVA and S. "A = 'x' OR B = 'y'" also begins and ends its right side
    // with quotes, but the text between them still holds a quote, so it is refused by the last
    // test. An operator such as "<=" leaves a sign in the column's part, which SoNome refuses.
    t = SemBrancos(t);
    coluna = texto = {};
    if (t.empty()) return true;
    const std::size_t igual = t.find('=');
    if (igual == std::string_view::npos) return false;
    coluna = SemBrancos(t.substr(0, igual));
    std::string_view lit = SemBrancos(t.substr(igual + 1));
    if (!SoNome(coluna) || lit.size() < 2 || lit.front() != '\'' || lit.back() != '\'') return false;
    texto = lit.substr(1, lit.size() - 2);
    return texto.find('\'') == std::string_view::npos;
}

}  // namespace

std::vector<Variant> CamposCatalogo(const std::string& Tabela, const std::string& ColunaChave, const Variant& Chave,
                                    std::initializer_list<std::string_view> Colunas) {
    return CamposDoRegistro(Tabela, ColunaChave, Chave, Colunas.begin(), Colunas.size());
}

// Sql is sent as it stands. Chave has to tell apart whatever Liga binds, because in a run two
// calls with the same Sql and Chave share one row. Tabela decides whether the row is kept and is
// not compared with Sql, so it must name the table the statement reads. An empty result is kept
// too.
std::vector<Variant> LinhaCatalogo(const std::string& Tabela, const std::string& Sql, const std::string& Chave,
                                   const std::function<void(TQuery&)>& Liga) {
    auto le = [&] {
        QueryPtr q = NovaConsulta({Sql});
        Liga(*q);
        q->Open();
        std::vector<Variant> linha;
        if (!q->IsEmpty())
            for (int i = 0; i < q->FieldCount(); ++i) linha.push_back(q->Fields[i]->Value());
        return linha;
    };
    if (!lidos || !LidaPorLinha(Tabela)) return le();
    ConfereSessaoDosLidos();
    std::string chave = Sql + '\n' + Chave;
    if (auto it = lidos->linhas.find(chave); it != lidos->linhas.end()) return it->second;
    std::vector<Variant> linha = le();
    lidos->linhas.emplace(std::move(chave), linha);
    return linha;
}

// Rows are kept for the life of the session and not of a run, and no write clears them, so Le has
// to read something that stays the same while the session lasts. Another database object or
// another serial empties them. Without a connected database Le runs and nothing is kept, there
// being no session to tie the row to.
std::vector<Variant> LinhaDaSessao(const std::string& Chave, const std::function<std::vector<Variant>()>& Le) {
    struct Lidas {
        const TDatabase* banco = nullptr;
        unsigned long long sessao = 0;
        std::unordered_map<std::string, std::vector<Variant>> linhas;
    };
    thread_local Lidas lidas;
    TDatabase* banco = TDatabase::FindDatabase("Data_Base");
    if (!banco || !banco->Connected()) return Le();
    if (lidas.banco != banco || lidas.sessao != banco->SessionSerial()) {
        lidas.linhas.clear();
        lidas.banco = banco;
        lidas.sessao = banco->SessionSerial();
    }
    if (auto it = lidas.linhas.find(Chave); it != lidas.linhas.end()) return it->second;
    std::vector<Variant> linha = Le();
    lidas.linhas.emplace(Chave, linha);
    return linha;
}

// ---------------------------------------------------------------- look-ups and settings

Variant BuscaValor(const std::string& Tabela, const std::string& Coluna, const std::string& CampoChave,
                   const std::string& Condicao, const Variant& Valor) {
    ValidaColuna(Coluna);
    std::vector<std::string> comando = ComandoBusca(Tabela, Coluna, CampoChave, Condicao);
    const std::string chave = VarToStr(Valor);
    // The key for LeUmaVez: the whole statement and the value. It stays empty outside a run, where
    // it is not looked at.
    std::string lido;
    if (lidos) {
        for (const auto& l : comando) lido += l + '\n';
        lido += chave;
    }
    // Two shapes of column, plain or NVL(column, 0), with no condition or with column = 'text',
    // can be answered from the kept row. Other shapes go through LeUmaVez, which keeps them by
    // statement and value if the table is a catalogue and reads them each time if it is not.
    std::string_view coluna, condicao, texto;
    bool nuloZero = false;
    if (lidos && Catalogo(Tabela) && SoNome(CampoChave) && ColunaDoRegistro(Coluna, coluna, nuloZero) &&
        CondicaoDoRegistro(Condicao, condicao, texto)) {
        // In a run the catalogue's row is read once by its key and serves every column asked.
        const std::string_view colunas[] = {coluna, condicao};
        const std::vector<Variant> r = CamposDoRegistro(Tabela, CampoChave, Variant(chave), colunas, condicao.empty() ? 1 : 2);
        // Does on the kept row what the WHERE clause would do: a Null does not equal the text, and
        // a row that fails the condition counts as not found. The 0 of the NVL therefore applies
        // to a row that exists; without one the result is Null, as from the database.
        if (r.empty() || (!condicao.empty() && (r[1].IsNull() || VarToStr(r[1]) != texto))) return Variant::Null();
        return nuloZero && r[0].IsNullOrEmpty() ? Variant(0) : r[0];
    }
    return LeUmaVez(Tabela, lido, [&] {
        QueryPtr q = NovaConsulta(comando);
        q->ParamByName("1")->SetAsString(chave);
        return PrimeiroValor(*q);
    });
}

std::unique_ptr<TParams> BuscaRegistro(const std::string& Tabela, const std::string& Campos,
                                       const std::string& CampoChave, const std::string& Condicao,
                                       const Variant& Valor) {
    ValidaColunas(Campos);
    QueryPtr q = NovaConsulta(ComandoBusca(Tabela, Campos, CampoChave, Condicao));
    q->ParamByName("1")->SetValue(Valor);
    q->Open();
    if (q->IsEmpty()) return nullptr;
    auto lista = std::make_unique<TParams>();
    // Each parameter takes its field's name and type, but its value is set from the field's text.
    // The caller owns the list, and nullptr means that no row was found.
    for (TField* f : q->Fields) {
        TParam* p = lista->CreateParam(f->DataType(), f->FieldName, ptInputOutput);
        p->SetValue(Variant(f->AsString()));
    }
    return lista;
}

Variant ValorConfiguracao(const std::string& Coluna) {
    // The settings table is read without a key, so its first row is the one that counts.
    ValidaColuna(Coluna);
    if (lidos) {
        // In a run the settings' row is read once and serves every setting asked.
        std::vector<Variant> v = CamposCatalogo("KODRU.CONFIG_KODRU", "", Variant::Null(), {Coluna});
        return v.empty() ? Variant::Null() : v[0];
    }
    QueryPtr q = NovaConsulta({"SELECT " + Coluna + " FROM KODRU.CONFIG_KODRU"});
    return PrimeiroValor(*q);
}

// Le gets the finished statement and returns the number, which leaves the way of running it to the
// caller. " SEQ_PEDIDO " is trimmed and becomes "SELECT SEQ_PEDIDO.NEXTVAL SEQUENCIAL FROM DUAL".
// A refused name and a standard exception from Le end in the same message.
double ProximaSequencia(const std::string& Sequencia, const std::function<double(const std::string& Sql)>& Le) {
    std::string nome = Trim(Sequencia);
    try {
        ValidaNome(nome);
        return Le("SELECT " + nome + ".NEXTVAL SEQUENCIAL FROM DUAL");
    } catch (const std::exception&) {
        throw Exception("Sequence " + nome + " não existe!");
    }
}

double ProximaSequencia(const std::string& Sequencia) {
    return ProximaSequencia(Sequencia, [](const std::string& Sql) {
        QueryPtr q = NovaConsulta({Sql});
        q->Open();
        return q->FieldByName("SEQUENCIAL")->AsFloat();
    });
}

// Takes the time from the database server's clock, so machines with different clocks get the same
// one.
TDateTime DataHoraServidor() {
    QueryPtr q = NovaConsulta({"SELECT SYSDATE \"Data\" FROM DUAL"});
    q->Open();
    return q->FieldByName("Data")->AsDateTime();
}

TQuery* AbreConsulta(TQuery*& Consulta, const std::string& SQL) {
    QueryPtr q(new TQuery(nullptr));
    q->DatabaseName = "data_base";
    q->SQL.SetText(SQL);
    q->Open();
    // Set after Open has succeeded, so on a failure Consulta keeps its old value and the query is
    // freed. From here on the caller owns it; what Consulta pointed to before is not freed here.
    Consulta = q.release();
    return Consulta;
}

// An unknown entity and a Null both read as 0. The statement binds just the entity's number, so
// its text is enough as the key of the kept row.
int EntidadeAtiva(double id_entidade) {
    // Read once per entity while a run of steps reads its catalogues once (a closing posts its
    // header per item).
    const std::vector<Variant> linha =
        LinhaCatalogo("KODRU_VEN.ENTIDADE", " select ativa \r\n   from kodru_ven.entidade \r\n  where id_entidade = :id_entidade ",
                      FloatToStr(id_entidade), [&](TQuery& q) { q.ParamByName("id_entidade")->SetAsFloat(id_entidade); });
    if (linha.empty() || linha[0].IsNullOrEmpty()) return 0;
    return static_cast<int>(linha[0].AsInteger());
}

std::string RamoAtividadeEmpresa(double codigo_empresa) {
    QueryPtr q = NovaConsulta({"SELECT RAMO_ATIVIDADE FROM KODRU_FIS.EMPRESA ", " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA "});
    q->ParamByName("CODIGO_EMPRESA")->SetAsFloat(codigo_empresa);
    q->Open();
    return q->IsEmpty() ? "" : q->FieldByName("RAMO_ATIVIDADE")->AsString();
}

std::string RegiaoUFCliente(double codigo_cliente) {
    QueryPtr q = NovaConsulta({"Select uf ", " from Kodru_Fin.Cliente ", " where codigo_cliente = :codigo_cliente "});
    q->ParamByName("codigo_cliente")->SetAsFloat(codigo_cliente);
    q->Open();
    // The state is trimmed because it is the key of the second query. A customer without a row or
    // without a state gives "" and the second query is not made.
    std::string uf = q->IsEmpty() ? "" : Trim(q->FieldByName("uf")->AsString());
    if (uf.empty()) return "";
    QueryPtr r = NovaConsulta({"Select codigo_regiao_uf ", "  from kodru_mat.estado ", " where uf = :uf "});
    r->ParamByName("uf")->SetAsString(uf);
    r->Open();
    return r->IsEmpty() ? "" : r->FieldByName("codigo_regiao_uf")->AsString();
}

std::string CodigoClienteInstalacao() {
    // An aggregate without GROUP BY returns one row even from an empty table; its value is then
    // Null, and the result an empty text.
    QueryPtr q = NovaConsulta({"select UPPER(min(name)) NAME from KODRU.parameters"});
    return VarToStr(PrimeiroValor(*q));
}

// ---------------------------------------------------------------- user, company and machine

std::string UsuarioAtual() {
    // The login's name: the same for the whole session.
    const std::vector<Variant> linha = LinhaDaSessao("USER", [] {
        QueryPtr q = NovaConsulta({"select user \"USER\" from dual"});
        q->Open();
        return std::vector<Variant>{Variant(q->FieldByName("USER")->AsString())};
    });
    // The query on dual gives one row, so the kept vector holds its one element and the index is
    // valid.
    return linha[0].AsString();
}

int CodigoUsuarioAtual() {
    QueryPtr q = NovaConsulta({"select uid \"CODIGO_USER\" from dual"});
    q->Open();
    return static_cast<int>(q->FieldByName("CODIGO_USER")->AsInteger());
}

Variant EmpresaAtual() {
    QueryPtr q = NovaConsulta({"select KODRU.PKG_KODRU.Get_Empresa EMPRESA from dual"});
    Variant v = PrimeiroValor(*q);
    // A missing company is reported as Null and not as 0, so the caller can tell it from a code.
    if (v.IsNullOrEmpty()) return Variant::Null();
    return Variant(v.AsInteger());
}

std::string NomeEmpresa(double Codigo) {
    // A code of 0 or below stands for all companies and needs no query. A positive code without a
    // row gives an empty name.
    if (Codigo <= 0) return "<Todas>";
    QueryPtr q = NovaConsulta({"select RAZAO_SOCIAL NOME from KODRU_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"});
    q->ParamByName("empresa")->SetAsFloat(Codigo);
    return AnsiUpperCase(VarToStr(PrimeiroValor(*q)));
}

TBytes LogotipoEmpresa() {
    // A column that does not arrive as bytes is read as text and copied byte by byte. No logo and
    // a failed read give the same empty result, so a caller cannot learn of the failure here.
    try {
        QueryPtr q = NovaConsulta(
            {"SELECT LOGOTIPO FROM KODRU_FIS.EMPRESA", " WHERE CODIGO_EMPRESA = KODRU.PKG_KODRU.GET_EMPRESA"});
        Variant v = PrimeiroValor(*q);
        if (v.IsNullOrEmpty()) return {};
        if (v.Type() == varBytes) return v.AsBytes();
        std::string s = v.AsString();
        return TBytes(s.begin(), s.end());
    } catch (...) {
        return {};
    }
}

std::string NomeMaquinaCliente() {
    const char* env = std::getenv("ClientName");
    std::string cliente = env ? Trim(env) : "";
    // "Console" names the local session and not a client machine. The values refused here, names
    // shorter than 4 characters among them, make the function fall back to the host's name.
    bool usavel = !cliente.empty() && cliente != "Console" && cliente != "MS Sans Serif" && Length(cliente) >= 4 &&
                  cliente.find('?') == std::string::npos && cliente.find("ÿ") == std::string::npos;
    if (usavel) return AnsiUpperCase(cliente);
    char host[HOST_NAME_MAX + 1] = {};
    // One byte less than the buffer is offered, so the zeros it was filled with still end the name
    // if it is cut short. The result is then limited to its first 15 characters.
    if (gethostname(host, sizeof host - 1) != 0) return "";
    return AnsiUpperCase(Copy(host, 1, 15));
}

// ---------------------------------------------------------------- key lists, audit, errors

void LimpaClausulaIn(int Chave) {
    // Removes the whole list kept under Chave; InsereClausulaIn adds to that list one value per
    // call.
    QueryPtr q = NovaConsulta({"DELETE KODRU.CLAUSULA_IN WHERE CHAVE = :Chave"});
    q->ParamByName("Chave")->SetAsInteger(Chave);
    q->ExecSQL();
}

void InsereClausulaIn(int Chave, const Variant& Valor) {
    std::string coluna;
    // The value's type picks the column: 15 goes to NUMERO, a date to DATA and a text to CARACTER.
    // Other types, a Null included, are refused before a statement is built. Whatever the column,
    // the value itself is bound as text.
    switch (Valor.Type()) {
        case varInt64:
        case varDouble:
            coluna = "NUMERO ) ";
            break;
        case varDate:
            coluna = "DATA )";
            break;
        case varString:
            coluna = "CARACTER ) ";
            break;
        default:
            throw Exception("Tipo de dado inválido!");
    }
    QueryPtr q = NovaConsulta({"INSERT INTO KODRU.CLAUSULA_IN ( CHAVE , ", coluna, "VALUES ( :CHAVE , :DADOS )"});
    q->ParamByName("CHAVE")->SetAsInteger(Chave);
    q->ParamByName("DADOS")->SetAsString(VarToStr(Valor));
    q->ExecSQL();
}

void RegistraLogAuditoria(const std::string& Log, const std::string& Acao, const std::string& Tela) {
    Variant ativa = ValorConfiguracao("ativa_log_auditoria");
    double n = 1;
    // n is written only when the text is a number. The log goes on when the setting reads as 0; an
    // empty setting, one that is no number or another number ends it here.
    if (ativa.IsNullOrEmpty() || !TryStrToFloat(VarToStr(ativa), n) || n != 0) return;
    if (SameText(UsuarioAtual(), "KODRU")) return;
    if (!AuditoriaLiberada) return;
    // The inner block swallows errors of the insert, so a failing log does not stop the action
    // being logged. Its commit is the session's own: work the session has pending is committed
    // with the log row. Errors in reading the setting or the user above still reach the caller.
    QueryPtr q = NovaConsulta({"begin", " begin",
                               "  insert into KODRU.LOG_KODRU (USUARIO, DATA, FORM, ACTION, OBSERVACAO)",
                               "    values (USER, sysdate, :form, :action, :log ); ", "  commit;",
                               " EXCEPTION WHEN others THEN", "   null;", " end;", "end;"});
    q->ParamByName("form")->SetAsString(Tela);
    q->ParamByName("action")->SetAsString(Acao);
    q->ParamByName("log")->SetAsString(Log);
    for (int i = 0; i < q->Params.Count(); ++i) q->Params[i].ParamType = ptInput;
    q->ExecSQL();
}

std::string TraduzMensagemErro(const std::string& Mensagem) {
    QueryPtr q = NovaConsulta({"select kodru.pkg_erro.MENSAGEM_PKG(:mensagem) mensagem from dual"});
    q->ParamByName("mensagem")->SetAsString(Mensagem);
    std::string texto = VarToStr(PrimeiroValor(*q));
    // A blank translation gives back the message as it came, so the user is not shown an empty
    // text.
    return Trim(texto).empty() ? Mensagem : texto;
}

void CarregaParametrosSessao(std::string& Texto) {
    TStringList linhas;
    // In LIKE the asterisks are plain characters and the % is the wildcard, so this finds names
    // that begin with *BDE*. A row named "*BDE*TELA" with c_value "5" becomes the line "TELA=5".
    QueryPtr q = NovaConsulta({"select * from kodru.kodru_session where name like '*BDE*%' order by n_value"});
    q->DatabaseName = "data_base";
    q->Open();
    for (q->First(); !q->Eof(); q->Next())
        linhas.Add(ReplaceStr(q->FieldByName("name")->AsString(), "*BDE*", "") + "=" +
                   q->FieldByName("c_value")->AsString());
    Texto = linhas.Text();
    q->Close();
    // The rows are handed over once: after the read they are deleted, and a second call does not
    // find them again.
    q->SQL.SetText("delete kodru.kodru_session where name like '*BDE*%'");
    q->ExecSQL();
}

// ---------------------------------------------------------------- SQL and text helpers

void AlternaTrechoSQL(TQuery& Consulta, const std::vector<std::string>& Nomes, bool Ativar) {
    std::string sql = Consulta.SQL.Text();
    for (const std::string& n : Nomes) {
        std::string inicioAntigo = Ativar ? "/*" + n + "(R)" : "/*" + n + "(I)*/";
        std::string fimAntigo = Ativar ? n + "(R)*/" : "/*" + n + "(F)*/";
        std::string inicioNovo = Ativar ? "/*" + n + "(I)*/" : "/*" + n + "(R)";
        std::string fimNovo = Ativar ? "/*" + n + "(F)*/" : n + "(R)*/";
        // Each turn replaces one old start marker with a new one that does not contain the old, so
        // the search runs out. A start without its end stops the work on this name and leaves the
        // rest as it is.
        for (;;) {
            std::size_t ini = sql.find(inicioAntigo);
            if (ini == std::string::npos) break;
            // The end marker is sought after the start marker, so a stray end marker ahead of
            // it cannot make the switch loop for ever.
            std::size_t fim = sql.find(fimAntigo, ini + inicioAntigo.size());
            if (fim == std::string::npos) break;
            std::size_t fimTrecho = fim + fimAntigo.size();
            std::string trecho = sql.substr(ini, fimTrecho - ini);
            trecho = inicioNovo + trecho.substr(inicioAntigo.size());
            std::size_t pf = trecho.rfind(fimAntigo);
            trecho = trecho.substr(0, pf) + fimNovo;
            trecho = Ativar ? ReplaceStr(trecho, "::", ":") : ReplaceStr(trecho, ":", "::");
            sql = sql.substr(0, ini) + trecho + sql.substr(fimTrecho);
        }
    }
    Consulta.SQL.SetText(sql);
}

bool TextoEmBranco(const TStringList& Linhas) {
    // Trim takes away everything up to the space.
    auto branco = [](std::string_view s) {
        for (char c : s)
            if (static_cast<unsigned char>(c) > ' ') return false;
        return true;
    };
    // A text kept whole is one line at least, and its lines are its bytes but the breaks, which
    // are blank themselves: read as it is, without splitting it into lines to look at them.
    if (const std::string* inteiro = Linhas.KeptWhole()) return branco(Linhas.LineBreak) && branco(*inteiro);
    if (Linhas.Count() == 0) return true;
    // The line break can be set to something visible, and a text of several lines would then not
    // be blank even if its lines are.
    if (!branco(Linhas.LineBreak)) return false;
    for (int i = 0; i < Linhas.Count(); ++i)
        if (!branco(Linhas.Strings(i))) return false;
    return true;
}

std::string SubstituiTexto(const std::string& Texto, const std::string& Antigo, const std::string& Novo) {
    // An empty Antigo would be found at the same position again and again, and the loop would not
    // end.
    if (Antigo.empty()) return Texto;
    std::string out;
    std::size_t from = 0;
    for (;;) {
        std::size_t p = Texto.find(Antigo, from);
        if (p == std::string::npos) break;
        out.append(Texto, from, p - from);
        out += Novo;
        // The search goes on after the match in the original text, so what was put in is not
        // searched again: replacing "X" by "XX" in "aXbX" gives "aXXbXX" and ends.
        from = p + Antigo.size();
    }
    out.append(Texto, from, std::string::npos);
    return out;
}

void SubstituiTextoSQL(TQuery& Consulta, const std::string& Antigo, const std::string& Novo) {
    // A text kept whole is replaced in one pass when neither text holds a line break: no match
    // then crosses a line, and the lines stay where they were.
    auto semQuebra = [](const std::string& t) { return t.find_first_of("\r\n") == std::string::npos; };
    if (const std::string* inteiro = Consulta.SQL.KeptWhole(); inteiro && !Antigo.empty() && semQuebra(Antigo) && semQuebra(Novo)) {
        Consulta.SQL.SetText(SubstituiTexto(*inteiro, Antigo, Novo));
        return;
    }
    // The new lines are gathered aside and assigned at the end, so the statement does not change
    // while it is being walked through. In this way a match cannot span two lines.
    TStringList linhas;
    for (const std::string& l : Consulta.SQL) linhas.Add(SubstituiTexto(l, Antigo, Novo));
    Consulta.SQL.Assign(linhas);
}

std::string JuntaLinhas(const std::string& Texto) {
    TStringList linhas;
    linhas.SetText(Texto);
    std::string out;
    // "select a" and "  from b" become "select a from b". An empty line in the middle still adds
    // its blank, so two blanks in a row can remain.
    for (int i = 0; i < linhas.Count(); ++i) {
        if (i > 0) out += " ";
        out += Trim(linhas[i]);
    }
    return Trim(out);
}

std::vector<std::string> DivideTexto(const std::string& Texto, const std::string& Separadores) {
    std::string linha;
    // Line breaks are dropped and not replaced: with ";" the lines "a;b" and "c;d" give a, bc and
    // d. Each character of Separadores is a separator by itself.
    for (char c : Texto)
        if (c != '\r' && c != '\n') linha += c;
    if (Separadores.empty()) return {linha};
    return SplitString(linha, Separadores);
}

Variant IIf(const Variant& Condicao, const Variant& ValorVerdadeiro, const Variant& ValorFalso) {
    // A Null or empty condition counts as false. Both values are worked out by the caller before
    // the call, so neither may depend on the condition being true.
    return (!Condicao.IsNullOrEmpty() && Condicao.AsBoolean()) ? ValorVerdadeiro : ValorFalso;
}

std::string NomeMes(int Mes) {
    static const char* const nomes[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                        "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    // Keeps the index below within 0 to 11; month 3 reads nomes[2], "Março".
    if (Mes < 1 || Mes > 12) throw EArgumentException("Mês inválido: " + IntToStr(Mes));
    return nomes[Mes - 1];
}

void AtualizaMantendoPosicao(TDataSet& DataSet, const std::string&) {
    // The place is kept by row number and not by key, so after rows were added or removed another
    // record may be current. Row 7 is not restored when the reopened set has 5 rows; the cursor
    // then stays where Open left it. 0 marks a set that was closed.
    int posicao = DataSet.Active() ? DataSet.RecNo() : 0;
    DataSet.Close();
    DataSet.Open();
    if (!DataSet.IsEmpty() && posicao >= 1 && posicao <= DataSet.RecordCount()) DataSet.SetRecNo(posicao);
}
