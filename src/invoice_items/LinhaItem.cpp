/*
 * Works out and writes the derived figures of one inbound-invoice item: unit cost, DIFAL,
 * fixed-asset values, monophasic ICMS and the tax engine's columns. The functions reach the row
 * and its header through TLinhaItem, whose Define writes a field only in edit and only when its
 * text would change. CustoESituacaoLinha shows the order: cost first, then depreciation base, then
 * the engine, whose hooks come back for DIFAL and monophasic ICMS. While a TLeituraUnicaNota is
 * alive, answers from the database are kept in maps of the thread; without one, the same functions
 * ask the database directly.
 */
#include "src/invoice_items/LinhaItem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Fiscal.h"
#include "src/invoice_items/AbaItem.h"
#include "src/invoice_items/ConsultaItem.h"
#include "src/invoice_items/EstadoCamposItem.h"
#include "src/invoice_items/RegrasSubItem.h"
#include "src/invoice_items/U_RegraImpostoEntrada.h"
#include "src/invoice_items/U_ValidaImpostoItem.h"

using vs::itens::Consulta;
using vs::itens::ConfereParcelasCiap;
using vs::itens::MensagemCiap;
using vs::itens::TFalhaCiap;
using vs::itens::Executa;
using vs::itens::Num;
using vs::itens::QueryPtr;
using vs::itens::Valor;

// ---------------------------------------------------------------- one read per invoice

namespace {

// Answers about the invoice that stand until Esquece clears them. The pointer is null outside a
// walk, and that is how the functions below tell whether they may keep an answer. It is created
// and deleted together with lidasPasseio, so a test of either one covers both. Being thread_local,
// a walk on one thread neither sees nor disturbs another's.
thread_local std::unordered_map<std::string, std::vector<Variant>>* lidasNota = nullptr;
// What the walk reads of the invoice's stored items that its own writes leave as it was (their
// stock rows, conversions and classifications): kept for the whole walk, row by row under its
// own key, with an empty entry under the question's key once it was read.
thread_local std::unordered_map<std::string, std::vector<Variant>>* lidasPasseio = nullptr;

// The question's words and figures as one key: every double by its bits, every text after its
// length (no text can pass for the next part). Each question is named by two letters of its own,
// so no two questions' keys meet (and a short key needs no memory of its own).
class TChave {
public:
    // The two letters separate the questions, and their case separates the two kinds of key of a
    // batch read: "QC" marks that the batch was read, "qc" starts the key of one of its rows. A
    // new question needs a pair not yet used in either map.
    explicit TChave(const char* Pergunta) : texto_(Pergunta) {}
    // Integers passed here become doubles too, so a number has to be a number on both the writing
    // and the reading side of a key. As bits are compared, 0 and -0 make different keys: that
    // costs one more read but cannot give a wrong answer.
    TChave& operator()(double V) {
        texto_.append(reinterpret_cast<const char*>(&V), sizeof V);
        return *this;
    }
    // The length in front keeps neighbouring texts apart: "ab" then "c" and "a" then "bc" would
    // otherwise both end as "abc" and share one answer.
    TChave& operator()(const std::string& V) {
        const size_t n = V.size();
        texto_.append(reinterpret_cast<const char*>(&n), sizeof n);
        texto_ += V;
        return *this;
    }
    const std::string& Texto() const { return texto_; }

private:
    std::string texto_;
};

// Packs figures in the form the maps hold, so that a caller can take them back by position with
// AsFloat.
std::vector<Variant> Valores(std::initializer_list<double> Figuras) {
    std::vector<Variant> v;
    for (double f : Figuras) v.emplace_back(f);
    return v;
}

// The row under Chave of the rows a question reads once per walk: Le gives them (Largura
// columns each, one after another) and ChaveDaLinha the key of each; none when no row has it.
// The row is the walk's own, read in place: it stays until the walk ends.
template <class F, class K>
const std::vector<Variant>* LinhaDoPasseio(const TChave& Pergunta, const TChave& Chave, size_t Largura, F Le, K ChaveDaLinha) {
    // Needs an open walk: lidasPasseio is used without a test, so callers check for the walk
    // first. The question's own key is stored after the rows, so if Le throws the batch counts as
    // unread and is asked again next time.
    if (!lidasPasseio->count(Pergunta.Texto())) {
        const std::vector<Variant> t = Le();
        // Cuts the flat list into rows of Largura values: 8 values with Largura 4 give rows
        // starting at 0 and 4. An incomplete tail is not taken. Largura must equal the number of
        // columns Le selects, or the rows shift against each other.
        for (size_t i = 0; i + Largura <= t.size(); i += Largura) {
            std::vector<Variant> linha(t.begin() + static_cast<std::ptrdiff_t>(i), t.begin() + static_cast<std::ptrdiff_t>(i + Largura));
            // emplace keeps the first row when two have the same key, so the statement must give
            // equal answers for equal keys or group its rows by them.
            lidasPasseio->emplace(ChaveDaLinha(linha).Texto(), std::move(linha));
        }
        lidasPasseio->emplace(Pergunta.Texto(), std::vector<Variant>());
    }
    // The pointer handed back stays good while later questions add entries, because an
    // unordered_map does not move its elements when it grows.
    auto it = lidasPasseio->find(Chave.Texto());
    return it == lidasPasseio->end() ? nullptr : &it->second;
}

// Gives the kept answer, or runs Le and keeps what it gave. An empty list is kept like any other,
// so "no row" is not asked twice. The caller gets a copy and may change it freely. With a null map
// it is a plain call of Le.
template <class F>
std::vector<Variant> UmaVez(std::unordered_map<std::string, std::vector<Variant>>* Lidas, const TChave& Chave, F Le) {
    if (!Lidas) return Le();
    if (auto it = Lidas->find(Chave.Texto()); it != Lidas->end()) return it->second;
    std::vector<Variant> v = Le();
    Lidas->emplace(Chave.Texto(), v);
    return v;
}

// For answers that a write to the invoice can change. They stay as first read until Esquece, so it
// has to run after such a write and before the question is asked again.
template <class F>
std::vector<Variant> UmaVezNaNota(const TChave& Chave, F Le) {
    return UmaVez(lidasNota, Chave, Le);
}

// For a question whose key holds every input it depends on, over tables the walk never writes:
// what it gave stays for the whole walk.
template <class F>
std::vector<Variant> UmaVezNoPasseio(const TChave& Chave, F Le) {
    return UmaVez(lidasPasseio, Chave, Le);
}

// Every row of a question about invoice :nota, its columns one after another.
std::vector<Variant> LinhasDaNota(const std::string& Sql, double Nota,
                                  std::initializer_list<std::pair<const char*, double>> Outros = {}) {
    // Outros binds the parameters other than :nota by name. The list that comes back carries no
    // row count: whoever cuts it must know how many columns the statement selects.
    QueryPtr q = Consulta(Sql);
    q->ParamByName("nota")->SetAsFloat(Nota);
    for (const auto& [nome, valor] : Outros) q->ParamByName(nome)->SetAsFloat(valor);
    std::vector<Variant> v;
    for (q->Open(); !q->Eof(); q->Next())
        for (int i = 0; i < q->FieldCount(); ++i) v.push_back(q->Fields[i]->Value());
    return v;
}

}  // namespace

// (the walk's TLeituraUnicaCatalogos reads each such value once all the same: the walk keeps it
// by its own key, the key's bits or its text, without the statement's text made again per item;
// a key BuscaValor would bind as the same text may be read twice, never mixed up)
namespace {

// A number's look-up asked again from the same place: found by the caller's own names (their
// addresses) and the number's bits, without the key's text made again. Kept beside the walk's.
struct TAtalhoBusca {
    const char* tabela;
    const char* coluna;
    const char* campo;
    // Part of the key because bits alone are ambiguous: the whole number 1 has the same 64 bits as
    // a tiny fraction held as a double.
    TVarType tipo;  // a whole number and a fraction are asked apart, as their keys' texts are
    std::uint64_t bits;
    bool operator==(const TAtalhoBusca& o) const {
        return tabela == o.tabela && coluna == o.coluna && campo == o.campo && tipo == o.tipo && bits == o.bits;
    }
};
// Each part is mixed in after the running value is multiplied, so the same addresses in another
// order hash differently. A collision does no harm, since operator== compares all five parts.
struct THashAtalho {
    std::size_t operator()(const TAtalhoBusca& a) const {
        std::size_t h = std::hash<const void*>()(a.tabela);
        for (std::size_t x : {std::hash<const void*>()(a.coluna), std::hash<const void*>()(a.campo), std::hash<std::uint64_t>()(a.bits),
                              static_cast<std::size_t>(a.tipo)})
            h = h * 0x9E3779B97F4A7C15ull ^ x;
        return h;
    }
};
// The short key of a number, none for any other value.
std::optional<TAtalhoBusca> Atalho(const char* Tabela, const char* Coluna, const char* CampoChave, const Variant& Valor) {
    // Texts and nulls get no short key and go through the full text key. The bits are copied with
    // memcpy, which reads a double's representation without breaking the aliasing rules.
    std::uint64_t bits = 0;
    if (Valor.Type() == varDouble) {
        const double d = Valor.AsFloat();
        std::memcpy(&bits, &d, sizeof bits);
    } else if (Valor.Type() == varInt64) {
        bits = static_cast<std::uint64_t>(Valor.AsInteger());
    } else {
        return std::nullopt;
    }
    return TAtalhoBusca{Tabela, Coluna, CampoChave, Valor.Type(), bits};
}

// The answer with the names it was asked with: an address that came to hold other names (a
// caller's text freed and made again) is no hit.
struct TAtalhoLido {
    std::string tabela, coluna, campo;
    Variant valor;
    // Compares the letters, not the addresses: the address already matched when the entry was
    // found, and this tells whether the same names still stand there.
    bool Dos(const char* T, const char* C, const char* K) const {
        return std::strcmp(tabela.c_str(), T) == 0 && std::strcmp(coluna.c_str(), C) == 0 && std::strcmp(campo.c_str(), K) == 0;
    }
};
thread_local std::unordered_map<TAtalhoBusca, TAtalhoLido, THashAtalho>* atalhosPasseio = nullptr;

}  // namespace

// Looks a value up in three steps: by the caller's addresses, then by the text key in
// lidasPasseio, then in the database. The first two only save work, so a miss in either costs time
// and not correctness. Outside a walk it goes straight to BuscaValor. As answers last the whole
// walk, it suits only tables the walk does not write.
Variant BuscaNoPasseio(const char* Tabela, const char* Coluna, const char* CampoChave, const Variant& Valor) {
    if (!lidasPasseio) return BuscaValor(Tabela, Coluna, CampoChave, "", Valor);
    const std::optional<TAtalhoBusca> atalho = atalhosPasseio ? Atalho(Tabela, Coluna, CampoChave, Valor) : std::nullopt;
    if (atalho) {
        auto it = atalhosPasseio->find(*atalho);
        if (it != atalhosPasseio->end() && it->second.Dos(Tabela, Coluna, CampoChave)) return it->second.valor;
    }
    TChave chave("bv");
    chave(std::string(Tabela))(std::string(Coluna))(std::string(CampoChave));
    // The "d" or "t" keeps a double's eight bytes from being taken for a text of the same bytes. A
    // whole number held as varInt64 goes in by its text, so 5 as an integer and 5 as a double are
    // two entries with the same answer.
    if (Valor.Type() == varDouble) chave(std::string("d"))(Valor.AsFloat());
    else chave(std::string("t"))(VarToStr(Valor));
    const Variant v = UmaVezNoPasseio(chave, [&] { return std::vector<Variant>{BuscaValor(Tabela, Coluna, CampoChave, "", Valor)}; })[0];
    // Assigned, not inserted: when an address came to hold other names, the stale entry is
    // replaced here and the next call from that place hits again.
    if (atalho) (*atalhosPasseio)[*atalho] = TAtalhoLido{Tabela, Coluna, CampoChave, v};
    return v;
}

namespace {

// A catalogue row's columns asked again from the same place: found by the caller's own names
// (their addresses) and the key, without the key's text made again. The names are kept to tell
// an address that came to hold other names.
struct TChaveCampos {
    // Limits what can be kept: two places go to the table and its key column, which leaves four
    // for columns. CamposNoPasseio passes a longer request straight to the catalogue. Unused
    // places stay null, so requests of one and of two columns never compare equal.
    static constexpr std::size_t kNomes = 6;  // the table, its key column and up to four columns
    const void* nomes[kNomes] = {};
    int tipo = 0;
    std::uint64_t bits = 0;
    std::string texto;
    bool operator==(const TChaveCampos& o) const {
        // memcmp compares the pointers themselves, which is enough to find an entry;
        // TCamposLidos::Dos then checks the names they point at.
        return std::memcmp(nomes, o.nomes, sizeof nomes) == 0 && tipo == o.tipo && bits == o.bits && texto == o.texto;
    }
};
// Must cover no more than operator== compares, so that equal keys hash alike. A field added to
// TChaveCampos belongs in operator== first, and may then be added here.
struct THashCampos {
    std::size_t operator()(const TChaveCampos& c) const {
        std::size_t h = std::hash<std::string>()(c.texto) ^ static_cast<std::size_t>(c.tipo);
        for (const void* p : c.nomes) h = h * 0x9E3779B97F4A7C15ull ^ std::hash<const void*>()(p);
        return h * 0x9E3779B97F4A7C15ull ^ std::hash<std::uint64_t>()(c.bits);
    }
};
struct TCamposLidos {
    std::string tabela, colunaChave;
    std::vector<std::string> colunas;
    std::vector<Variant> valores;
    bool Dos(const char* T, const char* C, std::initializer_list<std::string_view> Cs) const {
        // The sizes are compared before the loop because it indexes colunas by the position in Cs.
        // Order counts as well: the values are given back by position, so the same columns in
        // another order are another request.
        if (std::strcmp(tabela.c_str(), T) != 0 || std::strcmp(colunaChave.c_str(), C) != 0 || colunas.size() != Cs.size()) return false;
        size_t i = 0;
        for (std::string_view c : Cs)
            if (colunas[i++] != c) return false;
        return true;
    }
};
thread_local std::unordered_map<TChaveCampos, TCamposLidos, THashCampos>* camposPasseio = nullptr;

}  // namespace

// Gives the asked columns of one catalogue row, in the order asked, reading the row once per walk
// for a given set of names and key. An empty list means the catalogue gave none, and that is kept
// too, so callers test empty() before they index.
std::vector<Variant> CamposNoPasseio(const char* Tabela, const char* ColunaChave, const Variant& Chave,
                                     std::initializer_list<std::string_view> Colunas) {
    if (!camposPasseio || Colunas.size() + 2 > TChaveCampos::kNomes) return CamposCatalogo(Tabela, ColunaChave, Chave, Colunas);
    // The addresses of the names, then the key: a number by its bits, a text as it is.
    TChaveCampos chave;
    chave.nomes[0] = Tabela;
    chave.nomes[1] = ColunaChave;
    std::size_t n = 2;
    // The address of the column's letters is the key, so hits depend on callers passing the same
    // literals each time. A name built anew per call still gets the right answer, but is likely to
    // be read again.
    for (std::string_view c : Colunas) chave.nomes[n++] = c.data();
    chave.tipo = static_cast<int>(Chave.Type());
    if (Chave.Type() == varDouble) {
        const double d = Chave.AsFloat();
        std::memcpy(&chave.bits, &d, sizeof d);
    } else if (Chave.Type() == varInt64) {
        chave.bits = static_cast<std::uint64_t>(Chave.AsInteger());
    } else if (!Chave.IsNull()) {
        // A null key leaves both bits and texto as they start, and only tipo speaks for it. A text
        // key is compared by its content, not its address, since it comes from the row and changes
        // with it.
        chave.texto = VarToStr(Chave);
    }
    auto it = camposPasseio->find(chave);
    if (it != camposPasseio->end() && it->second.Dos(Tabela, ColunaChave, Colunas)) return it->second.valores;
    TCamposLidos l{Tabela, ColunaChave, std::vector<std::string>(Colunas.begin(), Colunas.end()),
                   CamposCatalogo(Tabela, ColunaChave, Chave, Colunas)};
    // Copied before the entry is moved into the map, because l holds nothing to return afterwards.
    // insert_or_assign also replaces an entry whose addresses now hold other names.
    std::vector<Variant> v = l.valores;
    camposPasseio->insert_or_assign(std::move(chave), std::move(l));
    return v;
}

namespace {
// Declared ahead because the walk's constructor and destructor need them before TDifalLido, the
// type they create and delete, is defined further down.
void CriaDifalPasseio();
void ApagaDifalPasseio();

// A setting (ValorConfiguracao), read once per walk.
Variant ConfiguracaoNoPasseio(const char* Coluna) {
    if (!camposPasseio) return ValorConfiguracao(Coluna);
    // Goes through the same map as the catalogue rows. No row at all reads as null, the same as an
    // empty setting.
    const std::vector<Variant> v = CamposNoPasseio("KODRU.CONFIG_KODRU", "", Variant::Null(), {Coluna});
    return v.empty() ? Variant::Null() : v[0];
}
}  // namespace

// Opens a walk on this thread, unless one is already open. An inner object finds lidasNota set,
// leaves primeira_ false and merely shares the maps, so a function may open a walk of its own
// whether or not its caller did.
TLeituraUnicaNota::TLeituraUnicaNota() : primeira_(lidasNota == nullptr) {
    if (!primeira_) return;
    lidasNota = new std::unordered_map<std::string, std::vector<Variant>>();
    lidasPasseio = new std::unordered_map<std::string, std::vector<Variant>>();
    atalhosPasseio = new std::unordered_map<TAtalhoBusca, TAtalhoLido, THashAtalho>();
    camposPasseio = new std::unordered_map<TChaveCampos, TCamposLidos, THashCampos>();
    CriaDifalPasseio();
}

TLeituraUnicaNota::~TLeituraUnicaNota() {
    // Only the object that created the maps deletes them. It has to end on the thread that created
    // it, since the pointers are thread_local. Rows obtained from LinhaDoPasseio point into these
    // maps and end with them. The pointers go back to null so that later questions read directly.
    if (!primeira_) return;
    delete lidasNota;
    lidasNota = nullptr;
    delete lidasPasseio;
    lidasPasseio = nullptr;
    delete atalhosPasseio;
    atalhosPasseio = nullptr;
    delete camposPasseio;
    camposPasseio = nullptr;
    ApagaDifalPasseio();
}

void TLeituraUnicaNota::Esquece() {
    // Empties only the answers about the invoice; conversions, stock rows, catalogue rows and the
    // last DIFAL stay for the rest of the walk. Answers put in beforehand by
    // BuscaBaseICMSDoCabecalho go as well, and are then read by statement. Outside a walk it does
    // nothing.
    if (lidasNota) lidasNota->clear();
}

// ---------------------------------------------------------------- row access

namespace {

// Finds a field by name, through the caller's list of found fields when there is one. A name the
// dataset lacks is remembered as null, so it is not searched again. The pointers belong to the
// dataset: the list must not outlive the fields it was filled from.
TField* Procura(TDataSet* d, TCamposLinha::TAchados* achados, unsigned linha, std::string_view Nome) {
    if (!d || !d->Active()) return nullptr;
    if (!achados) return d->FindField(std::string(Nome));
    if (auto it = achados->find(Nome); it != achados->end()) {
        // An entry found under another linha is looked up again. Item fields are asked with linha
        // 0 throughout and so stay as first found, while the header's follow linhaCabecalho:
        // raising that number renews them one by one as they are asked for.
        if (it->second.linha != linha) it->second = {d->FindField(it->first), linha};
        return it->second.campo;
    }
    std::string nome(Nome);
    TField* f = d->FindField(nome);
    achados->emplace(std::move(nome), TCamposLinha::TAchado{f, linha});
    return f;
}

}  // namespace

namespace {

// Two values of one kind held alike (a double by its bits, so -0 is not 0) have the same text:
// told without writing it.
bool MesmoTexto(const Variant& A, const Variant& B) {
    // False here means "not known to be alike", not "different": a whole number 2 and a double 2
    // fail the type test although their texts may agree. Define therefore goes on to compare the
    // texts.
    if (A.Type() != B.Type()) return false;
    switch (A.Type()) {
        case varDouble: {
            const double a = A.AsFloat(), b = B.AsFloat();
            return std::memcmp(&a, &b, sizeof a) == 0;
        }
        case varInt64:
            return A.AsInteger() == B.AsInteger();
        case varString:
            return *A.IfString() == *B.IfString();
        default:
            return false;
    }
}

// Two figures apart by more than a unit of their 15th digit have other texts (a text shows 15
// digits): told without writing them.
bool TextosDiferem(const Variant& A, const Variant& B) {
    if (A.Type() != varDouble || B.Type() != varDouble) return false;
    const double a = A.AsFloat(), b = B.AsFloat();
    if (!std::isfinite(a) || !std::isfinite(b)) return false;
    // The margin is relative to the larger figure. For 100 and 100.00000000002 the gap of 2e-11
    // exceeds 1e-11, so they differ and no text is made. For 0.3 and 0.1 + 0.2 the gap is about
    // 5.5e-17, far below 3e-14, so the texts decide.
    return std::fabs(a - b) > 1e-13 * std::max(std::fabs(a), std::fabs(b));
}

}  // namespace

// Null when the row has no such column or its dataset is closed. N, T and Define build on that: a
// missing column reads as 0 or as an empty text, and writing to it does nothing, so one rule can
// serve datasets with different columns.
TField* TLinhaItem::Campo(std::string_view Nome) const {
    return Procura(item_, campos_ ? &campos_->doItem : nullptr, 0, Nome);
}
double TLinhaItem::N(std::string_view Nome) const {
    TField* f = Campo(Nome);
    return f ? Num(f->ValueRef()) : 0;  // (read in place: a figure is all that is kept)
}
std::string TLinhaItem::T(std::string_view Nome) const {
    TField* f = Campo(Nome);
    return f && !f->IsNull() ? f->AsString() : "";
}
// Writes a column only when that changes something. A set field runs its handlers and counts as
// altered for whoever listens, so rewriting the same value would set off work and make the column
// part of the row's update. Outside edit and insert the call has no effect, which is why the rules
// need not guard each write.
void TLinhaItem::Define(std::string_view Nome, const Variant& Valor) const {
    TField* f = Campo(Nome);
    if (!f || !Editando()) return;
    const Variant& atual = f->ValueRef();  // (nothing changes the row before the comparisons end)
    // An empty field and an empty value count as equal, so null is not replaced by an empty text.
    // Null and 0 are not equal: a computed 0 is written over an empty column.
    if (atual.IsNullOrEmpty() && Valor.IsNullOrEmpty()) return;
    if (MesmoTexto(atual, Valor)) return;
    // The cheap test comes first, so texts are made only for figures too close to tell apart. A
    // sum that differs from the stored figure beyond the digits its text shows leaves the field as
    // it is.
    if (!atual.IsNullOrEmpty() && !Valor.IsNullOrEmpty() && !TextosDiferem(atual, Valor) && VarToStr(atual) == VarToStr(Valor)) return;
    f->SetValue(Valor);
}
namespace {
// Passes the header's own list and row number, so that fields found for one header are renewed
// when the walk moves to the next. Without a TCamposLinha the name is searched on each call.
TField* CampoDoCabecalho(TDataSet* Cabecalho, TCamposLinha* Campos, std::string_view Nome) {
    return Procura(Cabecalho, Campos ? &Campos->doCabecalho : nullptr, Campos ? Campos->linhaCabecalho : 0, Nome);
}
}  // namespace
Variant TLinhaItem::Cabecalho(std::string_view Nome) const {
    TField* f = CampoDoCabecalho(cabecalho_, campos_, Nome);
    return f ? f->Value() : Variant::Null();
}
double TLinhaItem::NC(std::string_view Nome) const {
    TField* f = CampoDoCabecalho(cabecalho_, campos_, Nome);
    return f ? Num(f->ValueRef()) : 0;
}
bool TLinhaItem::Editando() const { return item_ && (item_->State() == dsEdit || item_->State() == dsInsert); }
// A header without the column, or with an empty one, gives a blank and not a character past the
// end of the text. Callers compare the blank like any other situation.
char TLinhaItem::Situacao() const {
    std::string s = VarToStr(Cabecalho("SITUACAO"));
    return s.empty() ? ' ' : s[0];
}
bool TLinhaItem::NotaAberta() const { return !SituacaoFechada(Situacao()); }

// Lets the database round, so the result is the one its own ROUND gives for the same number. Each
// call is a statement of its own and is not kept, so it weighs in a loop over items.
double RedondaBanco(double VR, int casasDecimais) {
    QueryPtr q = Consulta("SELECT /*PRG #1757*/ ROUND(:valor, :casas_decimais) valor FROM dual");
    q->ParamByName("valor")->SetAsFloat(VR);
    q->ParamByName("casas_decimais")->SetAsInteger(casasDecimais);
    q->Open();
    return Num(q->Fields[0]->Value());
}

// Converts a quantity to the stock unit. In a walk, the first call reads the conversions of all
// the invoice's stored items at once, and later rows find theirs by material, quantity and unit. A
// row edited from 10 to 12 units no longer matches its stored key and asks the package by itself.
// An empty input also goes there, because the batch leaves such rows out.
double QuantidadeConvertidaLinha(double Nota, const Variant& Material, const Variant& Quantidade, const Variant& Unidade) {
    const char* const conversao = "KODRU_MAT.PKG_CONTA_CORRENTE_ESTOQUE.QUANTIDADE_CONVERTIDA";
    if (lidasNota && !Material.IsNullOrEmpty() && !Quantidade.IsNullOrEmpty() && !Unidade.IsNullOrEmpty()) {
        auto chave = [Nota](const Variant& M, const Variant& Q, const Variant& U) {
            TChave c("qc");
            c(Nota)(Num(M))(Num(Q))(VarToStr(U));
            return c;
        };
        // The batch stays when Esquece runs, although the rows may have changed since: an entry
        // tells what a given material, quantity and unit convert to, and that does not depend on
        // which row carries them.
        TChave pergunta("QC");
        pergunta(Nota);
        // Material, quantity, unit and conversion of each stored item.
        auto r = LinhaDoPasseio(
            pergunta, chave(Material, Quantidade, Unidade), 4,
            [&] {
                return LinhasDaNota(std::string("SELECT /*PRG #1754*/ codigo_material, quantidade_und, unidade_entrada, ") + conversao +
                                        "(codigo_material, quantidade_und, unidade_entrada) FROM kodru_mat.item_entrada"
                                        " WHERE sequencial_nota_entrada = :nota AND codigo_material IS NOT NULL"
                                        "   AND quantidade_und IS NOT NULL AND unidade_entrada IS NOT NULL",
                                    Nota);
            },
            [&](const std::vector<Variant>& l) { return chave(l[0], l[1], l[2]); });
        if (r) return Num((*r)[3]);
    }
    QueryPtr q = Consulta(std::string("SELECT /*PRG #1754*/ ") + conversao + "(:MATERIAL, :QUANTIDADE, :UNIDADE) QUANTIDADE FROM DUAL");
    q->ParamByName("MATERIAL")->SetValue(Material);
    q->ParamByName("QUANTIDADE")->SetValue(Quantidade);
    q->ParamByName("UNIDADE")->SetValue(Unidade);
    q->Open();
    return q->IsEmpty() ? 0 : Num(q->Fields[0]->Value());
}

double QuantidadeConvertidaDaLinha(double Nota, TDataSet& Item) {
    TField* material = Item.FieldByName("CODIGO_MATERIAL");
    TField* quantidade = Item.FieldByName("QUANTIDADE_UND");
    TField* unidade = Item.FieldByName("UNIDADE_ENTRADA");
    // Only a row in edit has old values that match what the query read; in an inserted row the
    // column would describe nothing stored. Queries without QUANTIDADE_CONVERTIDA_G also take the
    // general way below.
    if (TField* lida = Item.State() == dsEdit ? Item.FindField("QUANTIDADE_CONVERTIDA_G") : nullptr) {
        // (the figures as the package takes them, the unit by its text)
        auto comoLido = [](TField* f, bool Texto) {
            const Variant &v = f->ValueRef(), &o = f->OldValueRef();
            return !v.IsNullOrEmpty() && !o.IsNullOrEmpty() && (Texto ? VarToStr(v) == VarToStr(o) : Num(v) == Num(o));
        };
        // The converted quantity was read for the stored three values, so all three must still
        // stand. Changing the unit alone, with the same quantity, already makes it out of date.
        if (comoLido(material, false) && comoLido(quantidade, false) && comoLido(unidade, true)) return Num(lida->ValueRef());
    }
    return QuantidadeConvertidaLinha(Nota, material->Value(), quantidade->Value(), unidade->Value());
}

// Gives the warehouse's name and the stock row's flag, in that order, when exactly one stock row
// links the material and the warehouse within the company. An empty result means "not answered
// here", not "no stock row": it also comes outside a walk, and for a pair that no stored item of
// the invoice has. The caller then has to ask by itself.
std::optional<std::pair<Variant, Variant>> EstoqueUnicoNaNota(double Nota, double Empresa, double Material, double Almoxarifado) {
    if (!lidasNota) return std::nullopt;
    auto chave = [&](double M, double A) {
        TChave c("es");
        c(Nota)(Empresa)(M)(A);
        return c;
    };
    TChave pergunta("ES");
    pergunta(Nota)(Empresa);
    // Material, warehouse, how many stock rows, the warehouse's name and the flag.
    auto r = LinhaDoPasseio(
        pergunta, chave(Material, Almoxarifado), 5,
        [&] {
            return LinhasDaNota(
                "SELECT /*PRG #1754*/ E.CODIGO_MATERIAL, A.CODIGO_ALMOXARIFADO, COUNT(*), MAX(A.NOME), MAX(E.ATIVO)"
                "  FROM KODRU_MAT.V_ALMOXARIFADO A, KODRU_MAT.ESTOQUE E"
                " WHERE E.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO AND A.CODIGO_EMPRESA = :empresa"
                // The stock rows are looked up from the invoice's materials, not read all.
                "   AND E.CODIGO_MATERIAL IN (SELECT I.CODIGO_MATERIAL FROM KODRU_MAT.ITEM_ENTRADA I"
                "     WHERE I.SEQUENCIAL_NOTA_ENTRADA = :nota)"
                "   AND EXISTS (SELECT 1 FROM KODRU_MAT.ITEM_ENTRADA I WHERE I.SEQUENCIAL_NOTA_ENTRADA = :nota"
                "     AND I.CODIGO_MATERIAL = E.CODIGO_MATERIAL AND I.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO)"
                " GROUP BY E.CODIGO_MATERIAL, A.CODIGO_ALMOXARIFADO",
                Nota, {{"empresa", Empresa}});
        },
        [&](const std::vector<Variant>& l) { return chave(Num(l[0]), Num(l[1])); });
    // With two or more stock rows, the two MAX columns could come from different rows, so the pair
    // is given only for a count of 1.
    if (!r || Num((*r)[2]) != 1) return std::nullopt;
    return std::pair<Variant, Variant>((*r)[3], (*r)[4]);
}

// ---------------------------------------------------------------- DIFAL

namespace {

// ComoLista and DaLista carry an optional answer through the maps, which hold lists. No answer is
// an empty list; an answer that is null is a list of one null. Keeping these apart matters,
// because a source that answers null is not the same as one without an answer.
std::vector<Variant> ComoLista(const std::optional<Variant>& V) { return V ? std::vector<Variant>{*V} : std::vector<Variant>{}; }
std::optional<Variant> DaLista(const std::vector<Variant>& V) { return V.empty() ? std::nullopt : std::optional<Variant>(V[0]); }

// The classification's exception of a material. In the closing's walk a row whose material is
// the one it was read with carries that material's classification: its exception comes from the
// catalogue of the classifications with one, read once per walk; any other material is read by
// itself.
std::optional<Variant> ExcecaoDifal(const TLinhaItem& L, double Material) {
    // Old values exist only for a row in edit, and the batch only in a walk. In other cases
    // FormaDifalPorExcecao asks by material.
    if (lidasPasseio && L.Item() && L.Item()->State() == dsEdit) {
        TField* m = L.Campo("CODIGO_MATERIAL");
        TField* c = L.Campo("ID_CLASSIFICACAO_FISCAL");
        auto comoLido = [](TField* f) {
            const Variant &v = f->ValueRef(), &o = f->OldValueRef();
            return v.IsNullOrEmpty() ? o.IsNullOrEmpty() : MesmoTexto(v, o);
        };
        // The classification on the row is that of the material it was read with. Once either
        // field has changed, or the caller asks about a material other than the row's, the pair no
        // longer holds and the material has to be looked up.
        if (m && c && Num(m->ValueRef()) == Material && comoLido(m) && comoLido(c)) {
            // (without a classification there is no exception to find)
            if (c->ValueRef().IsNullOrEmpty()) return std::nullopt;
            auto chave = [](double Classificacao) {
                TChave k("ec");
                k(Classificacao);
                return k;
            };
            // Each classification with an exception, and the exception's form.
            auto r = LinhaDoPasseio(
                TChave("EC"), chave(Num(c->ValueRef())), 2,
                [] {
                    QueryPtr q = Consulta(
                        "SELECT /*PRG #1757*/ c.id_classificacao_fiscal, c.forma_calculo_difal FROM kodru_fis.classificacao_fiscal c"
                        " WHERE c.possui_excecao_regra_difal = 1");
                    std::vector<Variant> v;
                    for (q->Open(); !q->Eof(); q->Next())
                        for (int i = 0; i < q->FieldCount(); ++i) v.push_back(q->Fields[i]->Value());
                    return v;
                },
                [&](const std::vector<Variant>& l) { return chave(Num(l[0])); });
            // A classification marked as an exception but with an empty form still gives an
            // answer, a null one; nothing is given only when the classification is not in the
            // list.
            return r ? std::optional<Variant>((*r)[1]) : std::nullopt;
        }
    }
    return FormaDifalPorExcecao(Material);
}

}  // namespace

namespace {

// Everything the DIFAL form and figures of a row are made of: the row's and its header's columns
// and the caller's flags.
struct TEntradasDifal {
    double solicitaBoletim = 0;
    bool monofasico = false, bruto = false;
    std::string formaDaLinha, cst, origem, destino;
    double nota = 0, fornecedor = 0, material = 0, categoria = 0, natureza = 0, enquadramento = 0, classificacao = 0, cfop = 0,
           entrada = 0;
    double mercadoriaDaLinha = 0, mercadoria = 0, diferencial = 0, aliquotaOrigem = 0, interno = 0, baseLinha = 0;
    int libera = 0;

    static TEntradasDifal Da(const TLinhaItem& L, double SolicitaBoletim, bool Monofasico, bool Bruto) {
        TEntradasDifal e;
        e.solicitaBoletim = SolicitaBoletim;
        e.monofasico = Monofasico;
        e.bruto = Bruto;
        // When the form comes with the line, none of the sources is consulted, so their inputs
        // stay at their defaults. Two rows that differ only in, say, the CFOP then count as alike,
        // which is right because it was not used.
        if (SolicitaBoletim == 1) {
            e.formaDaLinha = L.T("FORMA_CALCULO_DIFAL");
        } else {
            e.cst = L.T("CODIGO_SITUACAO_TRIBUTARIA");
            e.origem = VarToStr(L.Cabecalho("UF_CLIENTE_FORNECEDOR"));
            e.destino = VarToStr(L.Cabecalho("UF_EMPRESA"));
            e.nota = L.NC("SEQUENCIAL_NOTA_ENTRADA");
            e.fornecedor = L.NC("CODIGO_FORNECEDOR");
            e.material = L.N("CODIGO_MATERIAL");
            e.categoria = L.NC("SEQUENCIAL_CATEGORIA_ENTRADA");
            e.natureza = L.NC("NATUREZA_ESTABELECIMENTO");
            e.enquadramento = L.NC("ENQUADRAMENTO");
            e.classificacao = L.N("ID_CLASSIFICACAO_FISCAL");
            e.cfop = L.N("CODIGO_NATUREZA_OPERACAO");
            e.entrada = L.NC("DATA_ENTRADA");
        }
        return e;
    }
    // The figures' inputs, read only where the figures are worked out.
    void Figuras(const TLinhaItem& L) {
        mercadoriaDaLinha = L.N("VALOR_MERCADORIA");
        mercadoria = L.N("BASE_CALCULO_ICMS");
        diferencial = L.N("DIFERENCIAL_ALIQUOTA");
        aliquotaOrigem = L.N("ALIQUOTA_ESTADO_ORIGEM");
        interno = L.N("ALIQUOTA_ICMS_INTERNO");
        baseLinha = L.N("BASE_DIFERENCIAL_ALIQUOTA");
        libera = L.N("LIBERA_BASE_DIF_ALIQUOTA") == 1 ? 1 : 0;
    }
    // A line without merchandise value gets a form but no figures. The same holds for a monophasic
    // line, unless Bruto asks for them all the same.
    bool Calcula() const { return mercadoriaDaLinha > 0 && (bruto || !monofasico); }
    // Alike to the bit: the same inputs give the same form and figures. The line's own base is
    // one only when the line frees it (the first computation writes the base the second finds).
    bool operator==(const TEntradasDifal& o) const {
        // The two lists must hold the same members in the same order. An input added to the form
        // or to the figures has to be added to both; otherwise a changed row would be given the
        // previous DIFAL. memcmp fits here because the arrays hold doubles alone, without padding.
        const double a[] = {solicitaBoletim, nota, fornecedor, material, categoria, natureza, enquadramento, classificacao, cfop, entrada,
                            mercadoriaDaLinha, mercadoria, diferencial, aliquotaOrigem, interno, libera == 1 ? baseLinha : 0.0};
        const double b[] = {o.solicitaBoletim, o.nota, o.fornecedor, o.material, o.categoria, o.natureza, o.enquadramento,
                            o.classificacao, o.cfop, o.entrada, o.mercadoriaDaLinha, o.mercadoria, o.diferencial, o.aliquotaOrigem,
                            o.interno, o.libera == 1 ? o.baseLinha : 0.0};
        return monofasico == o.monofasico && bruto == o.bruto && libera == o.libera && std::memcmp(a, b, sizeof a) == 0 &&
               formaDaLinha == o.formaDaLinha && cst == o.cst && origem == o.origem && destino == o.destino;
    }
};

// Hands the three sources to FormaDifalDas, which chooses among them. The rule is read in any
// case; the material's exception and the supplier's form are passed as functions, so their
// statements run only if the choice gets that far. Every input of FormaDifalPorRegra must be in
// the key, or rows with different inputs would share one form.
std::string FormaDifalDasEntradas(const TLinhaItem& L, const TEntradasDifal& e) {
    if (e.solicitaBoletim == 1) return e.formaDaLinha;
    // Each source by its own inputs: the rule does not depend on the material, so the items of
    // an invoice alike in the rest share one read.
    TChave regra("fr");
    regra(e.cst)(e.origem)(e.destino)(e.categoria)(e.natureza)(e.enquadramento)(e.classificacao)(e.cfop)(e.entrada);
    TChave doFornecedor("ff");
    doFornecedor(e.fornecedor);
    return FormaDifalDas(
        DaLista(UmaVezNoPasseio(regra, [&] {
            return ComoLista(FormaDifalPorRegra(e.cst, e.origem, e.destino, e.categoria, e.natureza, e.enquadramento, e.classificacao,
                                                e.cfop, e.entrada));
        })),
        [&] { return ExcecaoDifal(L, e.material); },
        [&] { return DaLista(UmaVezNoPasseio(doFornecedor, [&] { return ComoLista(FormaDifalPorFornecedor(e.fornecedor)); })); });
}

// The walk's last DIFAL: what it was made of and what it gave. A row posted asks for it again
// (the unit cost, then the tax situation's engine) with the same inputs unless the engine
// changed one of them.
struct TDifalLido {
    TEntradasDifal entradas;
    std::string forma;
    double valor = 0, base = 0;
};
// Holds the last result only, which suits a row asked twice in succession. The pointer tells
// whether a walk is open and the optional whether anything was computed yet, so both are tested
// before use.
thread_local std::optional<TDifalLido>* difalPasseio = nullptr;
void CriaDifalPasseio() { difalPasseio = new std::optional<TDifalLido>(); }
void ApagaDifalPasseio() {
    delete difalPasseio;
    difalPasseio = nullptr;
}

}  // namespace

std::string FormaDifalLinha(const TLinhaItem& L, double SolicitaBoletim) {
    return FormaDifalDasEntradas(L, TEntradasDifal::Da(L, SolicitaBoletim, false, false));
}

// Writes the row's DIFAL form and, where TEntradasDifal::Calcula allows, its amount and base.
// Otherwise the two figures are left as they stand. Bruto lets a monophasic line be computed as
// well. In a walk, a repeat with the same inputs writes the kept result without choosing the form
// or calling the package again.
void CalculaDifalLinha(const TLinhaItem& L, double SolicitaBoletim, bool Monofasico, bool Bruto) {
    if (!L.Editando()) return;
    TEntradasDifal e = TEntradasDifal::Da(L, SolicitaBoletim, Monofasico, Bruto);
    if (difalPasseio) {
        // Read before the comparison, since the figures are part of what must match. On a miss
        // they are read again below, because setting the form may run handlers that change them.
        e.Figuras(L);
        if (*difalPasseio && (*difalPasseio)->entradas == e) {
            const TDifalLido& d = **difalPasseio;
            L.Define("FORMA_CALCULO_DIFAL", d.forma);
            if (!e.Calcula()) return;
            L.Define("VALOR_DIFERENCIAL_ALIQUOTA", d.valor);
            L.Define("BASE_DIFERENCIAL_ALIQUOTA", d.base);
            return;
        }
    }
    TDifalLido d;
    d.forma = FormaDifalDasEntradas(L, e);
    L.Define("FORMA_CALCULO_DIFAL", d.forma);
    e.Figuras(L);  // as they stand once the form is written
    if (e.Calcula()) {
        // The package takes the line's own base only when the line frees it: otherwise the base
        // it carries is no input, and a post's second computation finds what its first gave.
        TChave chave("df");
        // The form is in the key because the same figures give other results under another form.
        // The row's own base counts only when libera is 1; otherwise 0 stands in its place, so two
        // rows that differ only in an unused base share one computation.
        chave(d.forma)(e.mercadoria)(e.diferencial)(e.aliquotaOrigem)(e.interno)(e.libera)(e.libera == 1 ? e.baseLinha : 0.0);
        const std::vector<Variant> r = UmaVezNoPasseio(chave, [&] {
            double valor = 0, base = 0;
            CalculaDifal(d.forma, valor, base, e.mercadoria, e.diferencial, e.aliquotaOrigem, e.interno, e.libera, e.baseLinha);
            return Valores({valor, base});
        });
        d.valor = r[0].AsFloat();
        d.base = r[1].AsFloat();
        L.Define("VALOR_DIFERENCIAL_ALIQUOTA", d.valor);
        L.Define("BASE_DIFERENCIAL_ALIQUOTA", d.base);
    }
    if (!difalPasseio) return;
    // Stored with the inputs as they were before the amount and base were written. With the base
    // freed, a second call sees the base just written and reuses the result only if it equals the
    // one that went in.
    d.entradas = std::move(e);
    *difalPasseio = std::move(d);
}

void AtualizaDifalLinha(const TLinhaItem& L, double SolicitaBoletim, bool Monofasico) {
    // Does nothing on a closed invoice, on a row not being edited, or until material,
    // classification, CFOP and tax situation are all filled. A half-typed row therefore keeps its
    // present DIFAL.
    if (!L.NotaAberta() || !L.Editando()) return;
    for (const char* c : {"CODIGO_MATERIAL", "ID_CLASSIFICACAO_FISCAL", "CODIGO_NATUREZA_OPERACAO", "CODIGO_SITUACAO_TRIBUTARIA"})
        if (Trim(L.T(c)).empty()) return;
    CalculaDifalLinha(L, SolicitaBoletim, Monofasico);
}

// ---------------------------------------------------------------- unit cost

std::optional<double> CustoMedioUnitarioLinha(const TLinhaItem& L, double SolicitaBoletim, bool Monofasico, bool Bruto) {
    // Averages the cost over a chain of complementary invoices: it goes forward to the last
    // complement, then back through the origins, taking the item's cost and quantity from each.
    // The row being edited stands for its own invoice; the others are read as stored. The result
    // goes to VALOR_UNITARIO and to the caller. Nothing is returned when the row is not in edit.
    if (!L.Editando()) return std::nullopt;
    const double inicio = L.NC("SEQUENCIAL_NOTA_ENTRADA");
    TNotaCadeia nota;
    nota.nota = inicio;
    nota.empresa = L.NC("CODIGO_EMPRESA");
    if (inicio != 0)
        nota.devolucao = Num(BuscaNoPasseio("Kodru_Mat.Categoria_Nota_Entrada", "nvl(Devolucao,0)", "Sequencial_Categoria_Entrada",
                                            L.Cabecalho("SEQUENCIAL_CATEGORIA_ENTRADA")));
    // A return is issued to a customer, so its partner is the client code, otherwise the
    // supplier's. The statement below makes the same choice with DECODE; the two must agree, or no
    // linked invoice would be found.
    nota.cliFor = nota.devolucao != 0 ? L.NC("CODIGO_CLIENTE") : L.NC("CODIGO_FORNECEDOR");
    static const char* const colunas =
        "SELECT /*PRG #1757*/ ne.sequencial_nota_entrada, ne.codigo_empresa,"
        " CASE WHEN NVL(c.devolucao, 0) <> 0 THEN ne.codigo_cliente ELSE ne.codigo_fornecedor END cod_cli_for,"
        " NVL(c.devolucao, 0) devolucao"
        "  FROM kodru_mat.nota_entrada ne, kodru_mat.nota_entrada o, kodru_mat.categoria_nota_entrada c"
        " WHERE o.sequencial_nota_entrada = :sequencial_nota_entrada AND ne.codigo_empresa = :empresa"
        "   AND c.sequencial_categoria_entrada = ne.sequencial_categoria_entrada"
        "   AND DECODE(:devolucao, 0, ne.codigo_fornecedor, ne.codigo_cliente) = :cli_for";
    // Each link of the chain is a question of its own (Nome).
    auto proxima = [](const char* ligacao, const char* Nome) {
        // Builds one step of the chain. The result is kept by invoice, company, return flag and
        // partner, so the items of an invoice share the links and only the costs are read per
        // material. Nome separates the forward from the backward step, which start from the same
        // four values.
        return [ligacao, Nome](const TNotaCadeia& n) -> std::optional<TNotaCadeia> {
            TChave chave(Nome);
            chave(n.nota)(n.empresa)(n.devolucao)(n.cliFor);
            const std::vector<Variant> r = UmaVezNaNota(chave, [&] {
                QueryPtr q = Consulta(std::string(colunas) + ligacao);
                q->ParamByName("sequencial_nota_entrada")->SetAsFloat(n.nota);
                q->ParamByName("empresa")->SetAsFloat(n.empresa);
                q->ParamByName("devolucao")->SetAsFloat(n.devolucao);
                q->ParamByName("cli_for")->SetAsFloat(n.cliFor);
                q->Open();
                if (q->IsEmpty()) return std::vector<Variant>();
                return Valores({Num(q->Fields[0]->Value()), Num(q->Fields[1]->Value()), Num(q->Fields[2]->Value()),
                                Num(q->Fields[3]->Value())});
            });
            if (r.empty()) return std::nullopt;
            return TNotaCadeia{r[0].AsFloat(), r[1].AsFloat(), r[2].AsFloat(), r[3].AsFloat()};
        };
    };
    TProximaNota complementar = proxima(" AND ne.nota_complemento = o.nota_entrada AND ne.serie_complemento = o.serie", "nc");
    TProximaNota origem = proxima(" AND ne.nota_entrada = o.nota_complemento AND ne.serie = o.serie_complemento", "no");
    // The walk's header is its invoice's stored row: an invoice there that names no invoice it
    // complements has no origin, and no statement is needed to tell it.
    if (TField* f = lidasNota ? CampoDoCabecalho(L.CabecalhoLido(), L.Campos(), "NOTA_COMPLEMENTO") : nullptr;
        f && f->ValueRef().IsNullOrEmpty())
        origem = [daNota = std::move(origem), inicio](const TNotaCadeia& n) -> std::optional<TNotaCadeia> {
            if (n.nota == inicio) return std::nullopt;
            return daNota(n);
        };
    auto linha = [&L](TDataSet& d) {
        // The edited row uses the fields already found; a dataset opened here is searched by name,
        // since the kept pointers belong to the other one. A column that is missing counts as 0 in
        // the cost.
        auto v = [&](const char* n) {
            TField* f = &d == L.Item() ? L.Campo(n) : d.FindField(n);
            return f ? Num(f->ValueRef()) : 0;
        };
        TCustoLinha r;
        r.QUANTIDADE_UND = v("QUANTIDADE_UND"), r.VALOR_MERCADORIA = v("VALOR_MERCADORIA");
        r.VALOR_DESCONTO_ITEM = v("VALOR_DESCONTO_ITEM");
        r.TOTAL_PRODUTOS_NOTA = v("TOTAL_PRODUTOS_NOTA"), r.DESCONTOS_NOTA = v("DESCONTOS_NOTA");
        r.DESPESAS_ACESSORIAS_NOTA = v("DESPESAS_ACESSORIAS_NOTA"), r.VALOR_FRETE = v("VALOR_FRETE"), r.IPI = v("IPI");
        r.CREDITA_IPI = v("CREDITA_IPI"), r.CREDITA_ICMS = v("CREDITA_ICMS"), r.REDUCAO_ICMS = v("REDUCAO_ICMS");
        r.ICMS = v("ICMS"), r.CREDITA_PIS = v("CREDITA_PIS"), r.CREDITA_COFINS = v("CREDITA_COFINS");
        r.VALOR_PIS_NFE = v("VALOR_PIS_NFE"), r.VALOR_COFINS_NFE = v("VALOR_COFINS_NFE");
        r.CREDITA_ICMS_ST = v("CREDITA_ICMS_ST"), r.VALOR_ICMS_ST = v("VALOR_ICMS_ST");
        r.VALOR_ICMS_ST_RETIDO = v("VALOR_ICMS_ST_RETIDO"), r.VALOR_DIFERENCIAL_ALIQUOTA = v("VALOR_DIFERENCIAL_ALIQUOTA");
        r.VALOR_IPI = v("VALOR_IPI");
        return r;
    };
    auto custo = [&](const TNotaCadeia& n, bool inicial) -> std::optional<TCustoNota> {
        if (inicial) {
            L.Define("CODIGO_EMPRESA", L.Cabecalho("CODIGO_EMPRESA"));
            L.Define("TOTAL_PRODUTOS_NOTA", L.Cabecalho("TOTAL_PRODUTOS"));
            L.Define("DESCONTOS_NOTA", L.Cabecalho("DESCONTOS"));
            L.Define("DESPESAS_ACESSORIAS_NOTA", L.Cabecalho("DESPESAS_ACESSORIAS"));
            L.Define("FRETE_NOTA", L.Cabecalho("FRETE"));
            // Must run before the row is read: the cost takes VALOR_DIFERENCIAL_ALIQUOTA, and this
            // call brings it up to date. The header's totals are written to the row first for the
            // same reason.
            CalculaDifalLinha(L, SolicitaBoletim, Monofasico, Bruto);
            TCustoLinha r = linha(*L.Item());
            // The header's figures stand in for columns the dataset may not carry.
            r.TOTAL_PRODUTOS_NOTA = L.NC("TOTAL_PRODUTOS"), r.DESCONTOS_NOTA = L.NC("DESCONTOS");
            r.DESPESAS_ACESSORIAS_NOTA = L.NC("DESPESAS_ACESSORIAS");
            return TCustoNota{CustoItemNota(r, Bruto), r.QUANTIDADE_UND};
        }
        QueryPtr q = Consulta(
            "SELECT /*PRG #1757*/ i.*, n.codigo_indice, n.data_emissao, n.total_produtos total_produtos_nota,"
            " n.descontos descontos_nota, n.despesas_acessorias despesas_acessorias_nota, n.frete frete_nota"
            "  FROM kodru_mat.item_entrada i, kodru_mat.nota_entrada n WHERE n.sequencial_nota_entrada = i.sequencial_nota_entrada"
            "   AND i.sequencial_nota_entrada = :nota AND i.codigo_material = :material");
        q->ParamByName("nota")->SetAsFloat(n.nota);
        q->ParamByName("material")->SetAsFloat(L.N("CODIGO_MATERIAL"));
        q->Open();
        // An invoice of the chain without this material gives no cost of its own, which is told to
        // CustoMedioCadeia as no value and not as a cost of 0.
        if (q->IsEmpty()) return std::nullopt;
        TCustoLinha r = linha(*q);
        return TCustoNota{CustoItemNota(r, Bruto), r.QUANTIDADE_UND};
    };
    TNotaCadeia ultimo = UltimoComplemento(nota, complementar);
    const double unitario = CustoMedioCadeia(ultimo, inicio, origem, custo);
    L.Define("VALOR_UNITARIO", unitario);
    return unitario;
}

// ---------------------------------------------------------------- fixed assets and CIAP

TModoPatrimonio ModoPatrimonioCategoria(const Variant& Categoria) {
    TModoPatrimonio m;
    const std::vector<Variant> c = CamposCatalogo("KODRU_MAT.CATEGORIA_NOTA_ENTRADA", "SEQUENCIAL_CATEGORIA_ENTRADA", Categoria,
                                                  {"CONTROLE_PATRIMONIAL", "OPERACAO_CONTROLE_PATRIMONIAL"});
    // An unknown category gives the mode as it starts. The operation is read only with asset
    // control on, and only its first character is kept, so a leftover operation in a category
    // without control has no effect.
    if (c.empty()) return m;
    m.controle_patrimonial = static_cast<int>(Num(c[0]));
    if (m.controle_patrimonial == 1) m.operacao = VarToStr(c[1]).substr(0, 1);
    return m;
}

bool ValidaSomaParcelaCIAPLinha(const TLinhaItem& L, const TModoPatrimonio& Modo, bool& ValidaBaseCiap) {
    // ValidaBaseCiap is both input and output: false skips the check once, and the flag is then
    // set back to true for the next call. In a mode where AT() is false the function leaves before
    // that, and the flag stays as it was.
    if (!Modo.AT()) return true;
    bool ok = true;
    if (ValidaBaseCiap && L.N("GERAR_CIAP_BEM") == 1) {
        QueryPtr q = Consulta("SELECT /*PRG #1757*/ COUNT(*), SUM(valor) FROM kodru_mat.item_entrada_bem_ciap"
                              " WHERE sequencial_item_entrada = :item");
        q->ParamByName("item")->SetAsFloat(L.N("SEQUENCIAL_ITEM_ENTRADA"));
        q->Open();
        const int parcelas = static_cast<int>(Num(q->Fields[0]->Value()));
        // The instalments come from the database, so they must have been saved before the row is
        // checked. Count and sum are both compared with the row's own number of instalments and
        // CIAP base; a mismatch shows the message and stops the post through the false result.
        const double total = Num(q->Fields[1]->Value());
        TFalhaCiap f = ConfereParcelasCiap(parcelas, L.N("NUMERO_PARCELA_CIAP_BEM"), total, L.N("VALOR_BASE_CIAP_BEM"));
        if (f != TFalhaCiap::Nenhuma) {
            MessageDlg(MensagemCiap(f, total, L.N("VALOR_BASE_CIAP_BEM")), mtInformation, {mbOK});
            ok = false;
        }
    }
    ValidaBaseCiap = true;
    return ok;
}

void AtualizaBemPatrimonioLinha(const TLinhaItem& L) {
    // Copies the row's asset columns to the asset it names. Code and company together find it, the
    // lowest ID_BEM first, and without a match nothing is written. The values go as they are, so
    // an empty column empties the asset's column too.
    TField* bem = L.Campo("CODIGO_BEM_INICIAL");
    if (!bem || bem->IsNull()) return;
    const Variant id = Valor("SELECT ID_BEM FROM KODRU_FIS.BEM WHERE CODIGO_BEM = :C AND CODIGO_EMPRESA = :E ORDER BY ID_BEM",
                             {{"C", Variant(L.N("CODIGO_BEM_INICIAL"))}, {"E", Variant(L.N("CODIGO_EMPRESA"))}});
    if (id.IsNullOrEmpty()) return;
    // Takes the value itself and not the figure from N, which would turn an empty column into 0.
    // FieldByName is used because the update needs all these columns in the dataset.
    auto v = [&](const char* c) { return L.Item()->FieldByName(c)->Value(); };
    Executa("UPDATE /*PRG #1757*/ KODRU_FIS.BEM SET DESCRICAO = :D, COMPLEMENTO = :CO, ID_CATEGORIA = :CA, ID_MARCA_BEM = :MA,"
            " ID_MODELO_BEM = :MO, VALOR_AQUISICAO = :VA, VALOR_BASE_DEPRECIACAO = :VB, VALOR_DEPRECIACAO_ACUMULADA = :AC,"
            " VIDA_UTIL = :VU, TAXA_DEPRECIACAO = :TX, CODIGO_OBJETO_CUSTO = :OC, ID_LOCAL = :LO, RESPONSAVEL = :RE,"
            " OBSERVACAO_LOCAL = :OB, VALOR_BASE_CIAP = :CI, CREDITA_PIS = :CP, ALIQUOTA_PIS = :AP, CREDITA_COFINS = :CC,"
            " ALIQUOTA_COFINS = :AF, NUMERO_PARCELA_CIAP = :NP, VALOR_ORIGINAL_CIAP = :VO WHERE ID_BEM = :ID",
            {{"D", v("DESCRICAO_BEM")}, {"CO", v("COMPLEMENTO_BEM")}, {"CA", v("ID_CATEGORIA_BEM")}, {"MA", v("ID_MARCA_BEM")},
             {"MO", v("ID_MODELO_BEM")}, {"VA", v("VALOR_UNITARIO_ITEM")}, {"VB", v("VALOR_BASE_DEPRECIACAO_BEM")},
             {"AC", v("VALOR_DEPRECIACAO_ACUMULADA")}, {"VU", v("VIDA_UTIL_BEM")}, {"TX", v("TAXA_DEPRECIACAO_BEM")},
             {"OC", v("CODIGO_OBJETO_CUSTO_BEM")}, {"LO", v("ID_LOCAL_BEM")}, {"RE", v("RESPONSAVEL_BEM")},
             {"OB", v("OBSERVACAO_LOCAL_BEM")}, {"CI", v("VALOR_BASE_CIAP_BEM")}, {"CP", v("CREDITA_PIS")},
             {"AP", v("ALIQUOTA_PIS")}, {"CC", v("CREDITA_COFINS")}, {"AF", v("ALIQUOTA_COFINS")},
             {"NP", v("NUMERO_PARCELA_CIAP_BEM")}, {"VO", v("VALOR_ORIGINAL_CIAP_BEM")}, {"ID", id}});
}

void AgregadoLinha(const TLinhaItem& L) {
    if (!L.Editando()) return;
    TField* agregado = L.Campo("CODIGO_AGREGADO");
    // Without a code, the description and the identifier are emptied with it, so the row does not
    // go on pointing at the asset chosen before.
    if (!agregado || agregado->IsNull()) {
        L.Define("DESC_AGREGADO", std::string());
        L.Define("ID_AGREGADO", Variant::Null());
        return;
    }
    QueryPtr q = Consulta("SELECT /*PRG# 1757*/ B.ID_BEM, B.DESCRICAO FROM KODRU_FIS.BEM B WHERE B.CODIGO_BEM = :CODIGO_BEM"
                          " ORDER BY B.ID_BEM");
    q->ParamByName("CODIGO_BEM")->SetValue(agregado->Value());
    q->Open();
    if (q->IsEmpty()) return;
    L.Define("DESC_AGREGADO", q->Fields[1]->Value());
    L.Define("ID_AGREGADO", q->Fields[0]->Value());
}

void BaseDepreciacaoLinha(const TLinhaItem& L, const TModoPatrimonio& Modo, bool Mudou) {
    if (Modo.controle_patrimonial != 1) return;
    // A base already filled is kept, which protects one typed by hand, until the caller says the
    // unit cost changed. With a unit cost of 1200 and a CIAP base of 200, the depreciation base
    // becomes 1000.
    if (L.N("VALOR_BASE_DEPRECIACAO_BEM") != 0 && !Mudou) return;
    L.Define("VALOR_BASE_DEPRECIACAO_BEM", L.N("VALOR_UNITARIO") - L.N("VALOR_BASE_CIAP_BEM"));
}

// ---------------------------------------------------------------- monophasic ICMS

namespace {

// Pairs each column with the member that holds it. Reading and writing both go through this list,
// so a column added here takes part in both, and the two cannot fall out of step.
const std::pair<const char*, double TMonofasico::*> kMono[] = {
    {"ICMS", &TMonofasico::ICMS}, {"REDUCAO_ICMS", &TMonofasico::REDUCAO_ICMS}, {"ICMS_DIFERIDO", &TMonofasico::ICMS_DIFERIDO},
    {"BASE_CALCULO_ICMS", &TMonofasico::BASE_CALCULO_ICMS}, {"VALOR_ICMS_NFE", &TMonofasico::VALOR_ICMS_NFE},
    {"QBCMONORETEN", &TMonofasico::QBCMONORETEN}, {"ADREMICMSRETEN", &TMonofasico::ADREMICMSRETEN},
    {"VICMSMONORETEN", &TMonofasico::VICMSMONORETEN}, {"QBCMONORET", &TMonofasico::QBCMONORET},
    {"ADREMICMSRET", &TMonofasico::ADREMICMSRET}, {"VICMSMONORET", &TMonofasico::VICMSMONORET},
    {"VICMSMONOOP", &TMonofasico::VICMSMONOOP}, {"VICMSMONODIF", &TMonofasico::VICMSMONODIF},
    {"PERCENTUAL_INDICE_MISTURA", &TMonofasico::PERCENTUAL_INDICE_MISTURA},
    {"PERCENTUAL_DESTINO", &TMonofasico::PERCENTUAL_DESTINO}, {"MOTREDADREM", &TMonofasico::MOTREDADREM},
    {"BASE_DIFERENCIAL_ALIQUOTA", &TMonofasico::BASE_DIFERENCIAL_ALIQUOTA},
    {"VALOR_ICMS_DESTACADO_NFE", &TMonofasico::VALOR_ICMS_DESTACADO_NFE},
};

}  // namespace

TMonofasico LeMonofasicoLinha(const TLinhaItem& L) {
    TMonofasico l;
    for (const auto& [c, m] : kMono) l.*m = L.N(c);
    return l;
}

void GravaMonofasicoLinha(const TLinhaItem& L, const TMonofasico& M) {
    // Unchanged figures go through Define as well and are dropped there, so only the columns the
    // rule altered are set.
    for (const auto& [c, m] : kMono) L.Define(c, M.*m);
}

// Gives the quantity in the unit the tax is charged on. 2500 bought in KG gives 2.5 when the
// taxable unit is TON; 2.5 KG gives 2500 when it is G. For the three listed pairs a zero or
// negative quantity gives 0; for other units it passes unchanged. Among several products of the
// material, the lowest sequencial_produto counts.
double QuantidadeUnidadeTributavelLinha(const TLinhaItem& L, double Material) {
    double produto = Num(BuscaValor("kodru_ven.produto", "MIN(sequencial_produto)", "codigo_material", "", Material));
    std::string tributavel = UpperCase(UnidadeTributavel(produto));
    std::string compra = UpperCase(L.T("CODIGO_UNIDADE_MEDIDA"));
    const double q = L.N("QUANTIDADE_UND");
    // The purchase unit already taxable: the stock quantity is the taxed quantity.
    if (tributavel == "TON" && compra == "KG") return q <= 0 ? 0 : q / 1000;
    if (tributavel == "G" && compra == "KG") return q <= 0 ? 0 : q * 1000;
    if (tributavel == "KG" && compra == "MC") return q <= 0 ? 0 : q;
    return q;
}

TLiberacoesMonofasico LiberacoesLinha(const TLinhaItem& L) {
    auto marca = [&](const char* c) { return L.N(c) == 1; };
    // Filled by position, so the order here has to follow the members of TLiberacoesMonofasico.
    // Swapping two marks would still compile and would free the wrong figure.
    return {marca("TRIBUTACAO_ALTERADA_MANUAL"), marca("LIBERADO_VALOR_ICMS_NFE1"), marca("LIBERA_QBCMONORETEN"),
            marca("LIBERA_VICMSMONORETEN"),      marca("LIBERA_QBCMONORET"),        marca("LIBERA_VICMSMONORET")};
}

bool CalculaIcmsMonofasicoLinha(const TLinhaItem& L, const TLiberacoesMonofasico& Caixas) {
    const std::string cst = L.T("CODIGO_SITUACAO_TRIBUTARIA");
    // False tells the caller that nothing was computed: the row is not in edit, its situation is
    // not monophasic, or it has no material to find the taxable unit by.
    if (!L.Editando() || !SituacaoTributariaMonofasica(cst) || L.T("CODIGO_MATERIAL").empty()) return false;
    TMonofasico l = LeMonofasicoLinha(L);
    // The rule takes the situation's last two characters, so "061" goes in as "61". It starts from
    // the figures read off the row, so those it does not touch go back as they were.
    CalculaMonofasico(cst.substr(cst.size() - 2), QuantidadeUnidadeTributavelLinha(L, L.N("CODIGO_MATERIAL")),
                      L.T("CODIGO_PRODUTO_ANP"), Caixas, l);
    GravaMonofasicoLinha(L, l);
    return true;
}

// ---------------------------------------------------------------- the engine

namespace {

bool BuscaBaseICMSLida(double Nota) {
    QueryPtr q = Consulta(
        "SELECT /*PRG #1757*/ NVL(c.importacao, 0), NVL(c.nota_complemento, 0) FROM kodru_mat.nota_entrada n,"
        " kodru_mat.categoria_nota_entrada c WHERE c.sequencial_categoria_entrada = n.sequencial_categoria_entrada"
        " AND n.sequencial_nota_entrada = :nota");
    q->ParamByName("nota")->SetAsFloat(Nota);
    q->Open();
    // True when the invoice has no category row, or when neither the import flag nor the
    // complement flag is 1. BuscaBaseICMSDoCabecalho applies the same test to the header's
    // columns, and the two have to change together.
    return q->IsEmpty() || (Num(q->Fields[0]->Value()) != 1 && Num(q->Fields[1]->Value()) != 1);
}

struct TMapa {
    const char* coluna;
    double TLinhaImpostos::*membro;
};
// The engine's figures by column. The position matters as well: VerificaSituacaoLinha keeps the
// found fields in doMotor in this order and reads them by index, so that list is good only for
// this table.
const TMapa kLinha[] = {
    {"ICMS", &TLinhaImpostos::ICMS}, {"REDUCAO_ICMS", &TLinhaImpostos::REDUCAO_ICMS},
    {"BASE_CALCULO_ICMS", &TLinhaImpostos::BASE_CALCULO_ICMS}, {"VALOR_ICMS_NFE", &TLinhaImpostos::VALOR_ICMS_NFE},
    {"DESPESAS_ACESSORIAS", &TLinhaImpostos::DESPESAS_ACESSORIAS}, {"DESCONTO_NOTA", &TLinhaImpostos::DESCONTO_NOTA},
    {"VALOR_IPI", &TLinhaImpostos::VALOR_IPI}, {"DESTACA_IPI_BASE_CALCULO_ICMS", &TLinhaImpostos::DESTACA_IPI_BASE_CALCULO_ICMS},
    {"VALOR_UNITARIO_PAUTA", &TLinhaImpostos::VALOR_UNITARIO_PAUTA},
    {"QUANTIDADE_CONVERSAO", &TLinhaImpostos::QUANTIDADE_CONVERSAO}, {"VALOR_MERCADORIA", &TLinhaImpostos::VALOR_MERCADORIA},
    {"VALOR_FRETE", &TLinhaImpostos::VALOR_FRETE}, {"CODIGO_TIPO_TRIBUTACAO", &TLinhaImpostos::CODIGO_TIPO_TRIBUTACAO},
    {"ICMS_DIFERIDO", &TLinhaImpostos::ICMS_DIFERIDO}, {"VALOR_DESCONTO_ITEM", &TLinhaImpostos::VALOR_DESCONTO_ITEM},
    {"MODALIDADE_ICMS", &TLinhaImpostos::MODALIDADE_ICMS}, {"BASE_CALCULO_ICMS_ST", &TLinhaImpostos::BASE_CALCULO_ICMS_ST},
    {"ALIQUOTA_ICMS_ST", &TLinhaImpostos::ALIQUOTA_ICMS_ST}, {"ALIQUOTA_REDUCAO_ICMS_ST", &TLinhaImpostos::ALIQUOTA_REDUCAO_ICMS_ST},
    {"VALOR_ICMS_ST", &TLinhaImpostos::VALOR_ICMS_ST}, {"BASE_CALCULO_ICMS_ST_RETIDO", &TLinhaImpostos::BASE_CALCULO_ICMS_ST_RETIDO},
    {"ALIQUOTA_ICMS_ST_RETIDO", &TLinhaImpostos::ALIQUOTA_ICMS_ST_RETIDO},
    {"ALIQUOTA_RED_ICMS_ST_RETIDO", &TLinhaImpostos::ALIQUOTA_RED_ICMS_ST_RETIDO},
    {"VALOR_ICMS_ST_RETIDO", &TLinhaImpostos::VALOR_ICMS_ST_RETIDO}, {"IPI", &TLinhaImpostos::IPI},
    {"BASE_CALCULO_IPI", &TLinhaImpostos::BASE_CALCULO_IPI}, {"VALOR_IPI_NFE", &TLinhaImpostos::VALOR_IPI_NFE},
    {"BASE_CALCULO_PIS", &TLinhaImpostos::BASE_CALCULO_PIS}, {"BASE_CALCULO_COFINS", &TLinhaImpostos::BASE_CALCULO_COFINS},
    {"ALIQUOTA_PERCENTUAL_PIS", &TLinhaImpostos::ALIQUOTA_PERCENTUAL_PIS},
    {"ALIQUOTA_PERCENTUAL_COFINS", &TLinhaImpostos::ALIQUOTA_PERCENTUAL_COFINS}, {"VALOR_PIS_NFE", &TLinhaImpostos::VALOR_PIS_NFE},
    {"VALOR_COFINS_NFE", &TLinhaImpostos::VALOR_COFINS_NFE}, {"VALOR_ICMS_DESTACADO_NFE", &TLinhaImpostos::VALOR_ICMS_DESTACADO_NFE},
    {"DIFAL_VALOR_COMBATE_POBREZA", &TLinhaImpostos::DIFAL_VALOR_COMBATE_POBREZA},
    {"BASE_CALCULO_ISS", &TLinhaImpostos::BASE_CALCULO_ISS}, {"ALIQUOTA_ISS", &TLinhaImpostos::ALIQUOTA_ISS},
    {"VALOR_ISS", &TLinhaImpostos::VALOR_ISS}, {"ALIQUOTA_DESONERACAO", &TLinhaImpostos::ALIQUOTA_DESONERACAO},
    {"VALOR_DESONERACAO", &TLinhaImpostos::VALOR_DESONERACAO},
};

}  // namespace

// The answer is the same for all items of an invoice, so it is kept as 1 or 0 under the invoice's
// number. BuscaBaseICMSDoCabecalho may already have put it there, and then no statement runs.
bool BuscaBaseICMSNota(double Nota) {
    return UmaVezNaNota(TChave("bi")(Nota), [&] { return Valores({BuscaBaseICMSLida(Nota) ? 1.0 : 0.0}); })[0].AsFloat() != 0;
}

void BuscaBaseICMSDoCabecalho(TDataSet* Cabecalho) {
    TField* importacao = Cabecalho->FindField("IMPORTACAO");
    TField* complemento = Cabecalho->FindField("CATEGORIA_NOTA_COMPLEMENTO");
    // Does nothing without a walk, or when the header's query lacks one of the two columns; the
    // question is then answered by statement.
    if (!lidasNota || !importacao || !complemento) return;
    // (a header without a category has neither flag: the statement finds no row, and looks up)
    const bool busca = Num(importacao->ValueRef()) != 1 && Num(complemento->ValueRef()) != 1;
    const double nota = Num(Cabecalho->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->ValueRef());
    // Key and value must have the form BuscaBaseICMSNota looks for: "bi" with the number as a
    // double, and one figure, 1 or 0. insert_or_assign lets the header at hand replace an older
    // answer.
    lidasNota->insert_or_assign(TChave("bi")(nota).Texto(), Valores({busca ? 1.0 : 0.0}));
}

void FormaDifalFornecedorDoCabecalho(TDataSet* Cabecalho) {
    TField* fornecedor = Cabecalho->FindField("CODIGO_FORNECEDOR");
    TField* cadastrado = Cabecalho->FindField("FORNECEDOR_CADASTRADO");
    TField* forma = Cabecalho->FindField("FORMA_DIFAL_FORNECEDOR");
    // Leaves the question to the statement when the header cannot answer it, that is without a
    // supplier or without one of the columns. An empty CODIGO_FORNECEDOR makes no entry, not one
    // under 0.
    if (!lidasPasseio || !fornecedor || !cadastrado || !forma || fornecedor->ValueRef().IsNullOrEmpty()) return;
    // (as the supplier's own statement answers: its form as stored, nothing without its row)
    std::vector<Variant> v;
    // The list follows ComoLista: one value, perhaps null, for a supplier that exists and an empty
    // list for one that does not. The key is the "ff" one that FormaDifalDasEntradas uses, so the
    // supplier's form is then found without a statement.
    if (!cadastrado->ValueRef().IsNullOrEmpty()) v.push_back(forma->Value());
    lidasPasseio->insert_or_assign(TChave("ff")(Num(fornecedor->ValueRef())).Texto(), std::move(v));
}

namespace {

// The invoice's line of the greatest total, as the statements below pick it.
const char* const kMaiorLinha =
    "(SELECT sequencial_item_entrada FROM (SELECT sequencial_item_entrada FROM kodru_mat.item_entrada"
    "   WHERE sequencial_nota_entrada = :nota ORDER BY valor_total DESC) WHERE rownum <= 1) maior";

}  // namespace

// Tells the engine about the invoice's other lines: whether there are some, what discount and
// expenses they already carry, and whether this line has the greatest total. The full statement
// sums them per item. In a walk, one statement for the whole invoice is enough as long as no other
// line carries a discount or expenses.
TRateioNota OutrasLinhasNota(const TLinhaItem& L) {
    const double nota = L.N("SEQUENCIAL_NOTA_ENTRADA"), item = L.N("SEQUENCIAL_ITEM_ENTRADA");
    auto somadas = [&] {
        QueryPtr q = Consulta(std::string("SELECT /*PRG #1757*/ COUNT(*), NVL(SUM(desconto_nota), 0), NVL(SUM(despesas_acessorias), 0), ") +
                              kMaiorLinha +
                              "  FROM kodru_mat.item_entrada WHERE sequencial_nota_entrada = :nota AND sequencial_item_entrada <> :item");
        q->ParamByName("nota")->SetAsFloat(nota);
        q->ParamByName("item")->SetAsFloat(item);
        q->Open();
        TRateioNota r;
        r.temOutras = Num(q->Fields[0]->Value()) > 0;
        r.descontoOutras = Num(q->Fields[1]->Value());
        r.despesasOutras = Num(q->Fields[2]->Value());
        r.maiorLinha = Num(q->Fields[3]->Value()) == item;
        return r;
    };
    // Only a stored row, in edit, whose stored discount and expenses the dataset still holds.
    TField* chave = L.Campo("SEQUENCIAL_ITEM_ENTRADA");
    TField* desconto = L.Campo("DESCONTO_NOTA");
    TField* despesas = L.Campo("DESPESAS_ACESSORIAS");
    // The shortcut subtracts this row from counts that include it, so the row must be among the
    // stored ones and be the same one: its old key has to exist and equal the present key. An
    // inserted row fails this and is summed by statement.
    if (!lidasNota || !chave || !desconto || !despesas || L.Item()->State() != dsEdit || chave->OldValue().IsNull() ||
        Num(chave->OldValue()) != item)
        return somadas();
    const std::vector<Variant> linhas = UmaVezNaNota(TChave("ln")(nota), [&] {
        QueryPtr q = Consulta(std::string("SELECT /*PRG #1757*/ COUNT(*), NVL(SUM(CASE WHEN NVL(desconto_nota, 0) <> 0"
                                          " OR NVL(despesas_acessorias, 0) <> 0 THEN 1 ELSE 0 END), 0), ") +
                              kMaiorLinha + "  FROM kodru_mat.item_entrada WHERE sequencial_nota_entrada = :nota");
        q->ParamByName("nota")->SetAsFloat(nota);
        q->Open();
        return Valores({Num(q->Fields[0]->Value()), Num(q->Fields[1]->Value()), Num(q->Fields[2]->Value())});
    });
    // The old values are used because the count was made from the stored rows; what was typed
    // since is not in it.
    const bool propria = Num(desconto->OldValue()) != 0 || Num(despesas->OldValue()) != 0;
    // Another line carries a discount or expenses: they are added up as stored.
    if (linhas[1].AsFloat() - (propria ? 1 : 0) != 0) return somadas();
    TRateioNota r;
    r.temOutras = linhas[0].AsFloat() - 1 > 0;
    r.maiorLinha = linhas[2].AsFloat() == item;
    return r;
}

bool VerificaSituacaoLinha(const TLinhaItem& L, const TFlagsSituacao& F, TEstadoMotor& M, TControlesMotor& C,
                           const TGanchosLinha& G, bool DescontoCabecalhoHabilitado) {
    // Runs the tax engine on the row: gathers the inputs, loads the row's figures into l, lets
    // VerificaSituacao work on them and writes back what changed. The result is true only when the
    // engine ran and its figures were written. With the engine switched off, situation 'F' or a
    // closed dataset, nothing is read or written.
    if (!M.executaVerificaSituacao || L.Situacao() == 'F' || !L.Item() || !L.Item()->Active()) return false;
    TEntradaMotor e;
    e.situacaoIcms = L.T("CODIGO_SITUACAO_TRIBUTARIA");
    e.situacaoIpi = L.T("SITUACAO_TRIBUTARIA_IPI");
    e.situacaoPisCofins = L.T("SITUACAO_TRIBUTARIA_PIS");
    auto inteiro = [](const Variant& v) { return static_cast<int>(Num(v)); };
    // A code that is not in the catalogue gives an empty list, and the members keep their starting
    // values; the same holds for the IPI and PIS/COFINS lookups below.
    if (auto r = CamposNoPasseio("KODRU_FIS.SITUACAO_TRIBUTARIA", "CODIGO_SITUACAO_TRIBUTARIA", Variant(e.situacaoIcms),
                                {"CODIGO_TIPO_TRIBUTACAO", "SUBSTITUICAO_TRIBUTARIA", "CODIGO_TIPO_REDUCAO", "DIFERIMENTO"});
        !r.empty())
        e.icms = {inteiro(r[0]), inteiro(r[1]), inteiro(r[2]), inteiro(r[3])};
    if (auto r = CamposNoPasseio("KODRU_FIS.SITUACAO_TRIBUTARIA_IPI", "CODIGO_SITUACAO_IPI", Variant(e.situacaoIpi),
                                {"CODIGO_TIPO_TRIBUTACAO"});
        !r.empty())
        e.ipi.tipoTributacao = inteiro(r[0]);
    if (auto r = CamposNoPasseio("KODRU_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS", "CODIGO_SITUACAO_PIS_COFINS", Variant(e.situacaoPisCofins),
                                {"CODIGO_TIPO_TRIBUTACAO", "INCIDE_CUSTO_MEDIO"});
        !r.empty())
        e.pisCofins = {inteiro(r[0]), inteiro(r[1])};
    if (TField* cfop = L.Campo("CODIGO_NATUREZA_OPERACAO"); cfop && !cfop->IsNull()) {
        e.tipoNatureza = VarToStr(BuscaNoPasseio("kodru_mat.natureza_operacao", "tipo_natureza", "codigo_natureza_operacao", cfop->Value()));
    }
    e.nota.situacao = L.Situacao();
    e.nota.creditoCiap = L.NC("CREDITO_CIAP");
    // The header's discount is shared out only while its field is enabled; otherwise the engine is
    // told 0, whatever the header holds.
    e.nota.descontos = DescontoCabecalhoHabilitado && L.NC("DESCONTOS") != 0 ? L.NC("DESCONTOS") : 0;
    e.nota.totalProdutosServicos = L.NC("TOTAL_PRODUTOS") + L.NC("VALOR_SERVICO");
    e.nota.despesasAcessorias = L.NC("DESPESAS_ACESSORIAS");
    e.nota.categoriaComplemento = L.NC("CATEGORIA_NOTA_COMPLEMENTO");
    e.nota.paraguai = VarToStr(ConfiguracaoNoPasseio("codigo_pais_empresa")) == "5860";
    // With the company in country 5860, an invoice in the national currency is worked with 0
    // decimals and one in another currency with 2. For other countries casasMoeda is left alone.
    if (e.nota.paraguai)
        e.nota.casasMoeda = VarToStr(L.Cabecalho("CODIGO_INDICE")) == VarToStr(ConfiguracaoNoPasseio("moeda_nacional")) ? 0 : 2;
    {
        const double categoria = L.NC("SEQUENCIAL_CATEGORIA_ENTRADA");
        auto r = CamposNoPasseio("KODRU_MAT.CATEGORIA_NOTA_ENTRADA", "SEQUENCIAL_CATEGORIA_ENTRADA", Variant(categoria),
                                 {"NOTA_TRANSFERENCIA_ICMS", "POSSUI_REGIME_ESPECIAL"});
        if (!r.empty()) {
            e.categoria.transferenciaIcms = inteiro(r[0]);
            e.categoria.regimeEspecial = inteiro(r[1]);
        }
    }
    e.categoria.buscaBaseIcms = BuscaBaseICMSNota(L.N("SEQUENCIAL_NOTA_ENTRADA"));
    e.outras = OutrasLinhasNota(L);
    e.editando = L.Editando();
    e.naoConsideraDesconto = L.N("NAO_CONSIDERA_DESCONTO") == 1;
    // The injunction and the deductions concern taking ICMS out of the PIS and COFINS bases, so
    // they are looked up only when the row shows ICMS to take out. The row's own exception goes
    // before the company's setting.
    if (L.N("VALOR_ICMS_DESTACADO_NFE") > 0) {
        e.liminarPisCofins = LiminarExcluiICMSBasePis(L.NC("CODIGO_FORNECEDOR")) == 1;
        if (L.N("POSSUI_EXCECAO_BASE_PIS_COFINS") == 1)
            e.deducoesPisCofins = {static_cast<int>(L.N("DEDUZ_ICMS_BASE_PIS")), static_cast<int>(L.N("DEDUZ_ICMS_BASE_COFINS")),
                                   static_cast<int>(L.N("DEDUZ_FECP_BASE_PIS")), static_cast<int>(L.N("DEDUZ_FECP_BASE_COFINS"))};
        else
            e.deducoesPisCofins = DeducoesPisCofinsEmpresa(L.NC("CODIGO_EMPRESA"));
    }

    // The engine's columns by position when the walk keeps the row's fields, else by name.
    const std::vector<TField*>* motor = nullptr;
    if (TCamposLinha* c = L.Campos()) {
        // Filled on the first row and reused for the following ones, so it holds only while the
        // dataset keeps the same fields. A missing column leaves a null in its place, which keeps
        // the positions in step with kLinha.
        if (c->doMotor.empty())
            for (const TMapa& k : kLinha) c->doMotor.push_back(L.Campo(k.coluna));
        motor = &c->doMotor;
    }
    auto coluna = [&](std::size_t i) {
        if (!motor) return L.N(kLinha[i].coluna);
        TField* f = (*motor)[i];
        return f && L.Item()->Active() ? Num(f->ValueRef()) : 0.0;
    };
    TLinhaImpostos l;
    // carrega and escreve move the figures between the row and l. They work as a pair around each
    // hook: the hook reads and writes the row itself, so it must find the engine's figures there,
    // and the engine must then take up what the hook changed.
    auto carrega = [&] {
        for (std::size_t i = 0; i < std::size(kLinha); ++i) l.*kLinha[i].membro = coluna(i);
        l.CODIGO_SITUACAO_TRIBUTARIA = L.T("CODIGO_SITUACAO_TRIBUTARIA");
        l.temCfop = L.Campo("CODIGO_NATUREZA_OPERACAO") && !L.Campo("CODIGO_NATUREZA_OPERACAO")->IsNull();
        // Held as an optional because null and 0 are different formats here. The reset clears the
        // value of an earlier load, which would otherwise survive a field that has since become
        // empty.
        TField* formato = L.Campo("FORMATO_ICMS_ST_RETIDO");
        l.FORMATO_ICMS_ST_RETIDO.reset();
        if (formato && !formato->IsNull()) l.FORMATO_ICMS_ST_RETIDO = Num(formato->Value());
    };
    auto escreve = [&] {
        // Compared as numbers first, so an empty column that was loaded as a figure and left alone
        // by the engine stays empty and is not filled with that figure.
        for (std::size_t i = 0; i < std::size(kLinha); ++i)
            if (coluna(i) != l.*kLinha[i].membro) L.Define(kLinha[i].coluna, l.*kLinha[i].membro);
        if (l.FORMATO_ICMS_ST_RETIDO) L.Define("FORMATO_ICMS_ST_RETIDO", *l.FORMATO_ICMS_ST_RETIDO);
        else L.Define("FORMATO_ICMS_ST_RETIDO", Variant::Null());
    };
    carrega();
    TGanchosMotor g;
    if (G.atualizaDifal)
        g.atualizaDifal = [&](TLinhaImpostos&) {
            escreve();
            G.atualizaDifal();
            carrega();
        };
    g.atualizaDeducoesCusto = G.atualizaDeducoesCusto;
    if (G.calculaMonofasico)
        g.calculaMonofasico = [&](TLinhaImpostos&) {
            escreve();
            G.calculaMonofasico();
            carrega();
        };
    // Set before the engine runs, because the DIFAL hook built in CustoESituacaoLinha reads this
    // flag from the same state object when it is called.
    M.V_TributacaoMonofasica = CstMonofasico(e.situacaoIcms);
    // A refusal by the engine leaves l unwritten. Columns that a hook already wrote to the row on
    // the way stay as they are.
    if (!VerificaSituacao(e, F, M, l, C, g)) return false;
    escreve();
    return true;
}

// Builds the state for a row that comes without editor events. Previous and present codes are set
// alike, so no situation looks as if it had just been changed by hand.
TEstadoMotor EstadoMotorLinha(const TLinhaItem& L) {
    TEstadoMotor m;
    m.executaVerificaSituacao = true;
    const double devolucao = Num(BuscaNoPasseio("kodru_mat.categoria_nota_entrada", "NVL(devolucao,0)", "sequencial_categoria_entrada",
                                                L.Cabecalho("SEQUENCIAL_CATEGORIA_ENTRADA")));
    // The automatic entry tax is for invoices that are not returns, and then only when the entry
    // date falls in its period.
    m.vImpostoEntradaAutomatico = devolucao == 0 && ImpostoEntradaAutomaticoEmVigor(L.NC("DATA_ENTRADA"));
    // The package is asked only for document model 57; for other models V_CteDifal keeps its
    // starting value and the statement is saved.
    if (VarToStr(L.Cabecalho("CODIGO_MODELO_DOCUMENTO")) == "57") {
        QueryPtr q = Consulta("SELECT /*PRG #1757*/ KODRU_MAT.PKG_ITEM_ENTRADA.CALCULA_DIFAL_CTE(:SEQUENCIAL_NOTA_ENTRADA) CALCULA"
                              " FROM kodru.dual");
        q->ParamByName("SEQUENCIAL_NOTA_ENTRADA")->SetAsFloat(L.NC("SEQUENCIAL_NOTA_ENTRADA"));
        q->Open();
        m.V_CteDifal = Num(q->Fields[0]->Value()) > 0;
    }
    m.aliq_New = L.N("ICMS");
    m.sit_trib_Old = m.sit_trib_New = L.T("CODIGO_SITUACAO_TRIBUTARIA");
    m.sit_trib_pis_cofins_old = m.sit_trib_pis_cofins_new = L.T("SITUACAO_TRIBUTARIA_PIS");
    m.sitTribIPIOld = m.sitTribIPINew = L.T("SITUACAO_TRIBUTARIA_IPI");
    m.V_TributacaoMonofasica = CstMonofasico(m.sit_trib_New);
    return m;
}

// ---------------------------------------------------------------- a row posted without the editor

bool ValidaCiapEBensLinha(const TLinhaItem& L, const TPostagemLinha& P) {
    // Each item posted on its own is checked: no editor opening is waited for.
    bool validaBaseCiap = true;
    // Checked before the asset is touched: a row whose instalments do not agree leaves the asset
    // as it was and is refused by the false result. The asset is updated only for a row in edit,
    // not for one being inserted.
    if (!ValidaSomaParcelaCIAPLinha(L, P.modo, validaBaseCiap)) return false;
    if (L.Item()->State() == dsEdit) AtualizaBemPatrimonioLinha(L);
    return true;
}

void CustoESituacaoLinha(const TLinhaItem& L, const TPostagemLinha& P) {
    // Read first, because CustoMedioUnitarioLinha overwrites VALOR_UNITARIO; read later, it would
    // equal the new cost and the depreciation base would never count as changed.
    const double anterior = L.N("VALOR_UNITARIO");
    const bool monofasico = CstMonofasico(L.T("CODIGO_SITUACAO_TRIBUTARIA"));
    // A cost already worked out by the caller is taken as it is, and the chain of invoices is not
    // followed again.
    const std::optional<double> u =
        P.custoDoPasso ? P.custoDoPasso : CustoMedioUnitarioLinha(L, P.solicitaBoletim, monofasico, false);
    // No cost, or one of zero or less, leaves the depreciation base alone. If the cost goes from
    // 100 to 110 the base is worked out anew; if it stays 100, a base already filled is kept.
    if (u && *u > 0) BaseDepreciacaoLinha(L, P.modo, *u != anterior);
    // Taken after the cost step, so the engine's starting state is that of the row as the cost
    // left it.
    TEstadoMotor m = EstadoMotorLinha(L);
    TControlesMotor c;
    TGanchosLinha g;
    // The hooks hold m and the row by reference and are valid only during the call below. The flag
    // is read when the hook runs, not when it is made, so it is the one VerificaSituacaoLinha has
    // set by then.
    g.atualizaDifal = [&] { AtualizaDifalLinha(L, P.solicitaBoletim, m.V_TributacaoMonofasica); };
    g.calculaMonofasico = [&] { CalculaIcmsMonofasicoLinha(L, LiberacoesLinha(L)); };
    VerificaSituacaoLinha(L, TFlagsSituacao{}, m, c, g, P.descontoCabecalhoHabilitado);
}
