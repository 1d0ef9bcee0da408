#include "src/xml_import/QuadroImportacaoXml_SalvarSql.h"

#include <algorithm>
#include <memory>
#include <set>
#include <unordered_map>

#include "src/core/Rotinas.h"
#include "src/core/U_KODRU.h"
#include "src/xml_import/ImportacaoXmlComum.h"

#include "platform/rtl/SysUtils.h"

namespace importacao_xml::sql {

namespace {

// What a parameter is as the text made it, before any use bound it.
struct TParametroLimpo {
    TFieldType tipo;
    TParamType direcao;
    int tamanho;
};

struct TGuardada {
    std::vector<TQuery*>* livres;           // its text's list below (a map's entries stay where they are)
    std::vector<TParametroLimpo> limpos;    // the parameters as the text made them (not a copy of each)
    // Its parameters in the text's order, once a use that binds them all found them to be the
    // values' names in that order (a kept query's text, and so its list, never changes).
    bool conferida = false;
    std::vector<TParam*> emOrdem;
};

struct TGuarda {
    std::unordered_map<TQuery*, TGuardada> todas;
    std::unordered_map<std::string, std::vector<TQuery*>> livres;  // by text, not in use
    // The texts taken last, the latest first: the items' rows take the same few long texts in
    // turns, compared as they are instead of hashed (a map's keys stay where they are).
    struct TRecente {
        const std::string* texto = nullptr;
        std::vector<TQuery*>* lista = nullptr;
    };
    TRecente recentes[2];
    std::vector<TQuery*>& Livres(const std::string& Sql) {
        for (int i = 0; i < 2; ++i) {
            const TRecente r = recentes[i];
            if (r.texto && r.texto->size() == Sql.size() && *r.texto == Sql) {
                if (i) std::swap(recentes[0], recentes[1]);
                return *r.lista;
            }
        }
        auto& [texto, lista] = *livres.try_emplace(Sql).first;
        recentes[1] = recentes[0];
        recentes[0] = {&texto, &lista};
        return lista;
    }
    // A query still taken is freed by whoever holds it.
    ~TGuarda() {
        for (auto& [texto, lista] : livres)
            for (TQuery* q : lista) q->Free();
    }
};

thread_local TGuarda* guarda = nullptr;

TQuery* Nova(const std::string& Sql) {
    auto* q = Create<TQuery>(nullptr);
    q->DatabaseName = "Data_Base";
    try {
        q->SQL.SetText(Sql);
    } catch (...) {
        q->Free();
        throw;
    }
    return q;
}

// The values, types and directions of the last use go: each use binds as on a new query.
void Limpa(TQuery* q, const TGuardada& g) {
    const int n = std::min(q->Params.Count(), static_cast<int>(g.limpos.size()));
    for (int i = 0; i < n; ++i) {
        TParam& p = q->Params[i];
        const TParametroLimpo& l = g.limpos[static_cast<std::size_t>(i)];
        p.Clear();
        p.DataType = l.tipo;
        p.ParamType = l.direcao;
        p.Size = l.tamanho;
    }
}

// A query for the text; *Guardada (when asked) the run's record of it, nullptr outside a run.
// Limpo false leaves the last use's values for the caller, who binds every parameter anew.
TQuery* Toma(const std::string& Sql, TGuardada** Guardada = nullptr, bool Limpo = true) {
    if (Guardada) *Guardada = nullptr;
    if (!guarda) return Nova(Sql);
    // The text is looked up once per use: a query goes back to its list by the list's address.
    std::vector<TQuery*>& livres = guarda->Livres(Sql);
    if (!livres.empty()) {
        TQuery* q = livres.back();
        livres.pop_back();
        TGuardada& g = guarda->todas.at(q);
        if (Limpo) Limpa(q, g);
        if (Guardada) *Guardada = &g;
        return q;
    }
    TQuery* q = Nova(Sql);
    std::vector<TParametroLimpo> limpos;
    limpos.reserve(static_cast<std::size_t>(q->Params.Count()));
    for (int i = 0; i < q->Params.Count(); ++i) {
        const TParam& p = q->Params[i];
        limpos.push_back({p.DataType, p.ParamType, p.Size});
    }
    TGuardada& g = guarda->todas.emplace(q, TGuardada{&livres, std::move(limpos)}).first->second;
    if (Guardada) *Guardada = &g;
    return q;
}

void Devolve(TQuery* q) {
    auto it = guarda ? guarda->todas.find(q) : std::unordered_map<TQuery*, TGuardada>::iterator{};
    if (!guarda || it == guarda->todas.end()) {
        q->Free();
        return;
    }
    try {
        if (q->Active()) q->Close();
    } catch (...) {
        guarda->todas.erase(it);
        q->Free();
        return;
    }
    it->second.livres->push_back(q);
}

// Each value on its parameter: the one as many places on as the last one found, when it has the
// name (the lists name them in the text's order, one value may sit before or after them), else
// the one found by name.
template <class Lista>
void Liga(TQuery* q, const Lista& Valores) {
    int n = q->Params.Count();
    int desvio = 0;
    for (std::size_t i = 0; i < Valores.size(); ++i) {
        const auto& [nome, valor] = *(std::begin(Valores) + i);
        const int aqui = static_cast<int>(i) + desvio;
        TParam* p = nullptr;
        if (aqui >= 0 && aqui < n && SameText(q->Params[aqui].Name, nome)) {
            p = &q->Params[aqui];
        } else {
            p = q->ParamByName(nome);  // (which may read the text's parameters again)
            n = q->Params.Count();
            for (int k = 0; k < n; ++k)
                if (&q->Params[k] == p) desvio = k - static_cast<int>(i);
        }
        p->SetValue(valor);
    }
}

// Every parameter of a query taken unclean (Toma's Limpo false) bound: by its place when the
// text's parameters are the values' names in order, each as on a new query; else cleaned and
// bound by name.
template <class Lista>
void LigaTodos(TQuery* q, TGuardada* g, const Lista& Valores) {
    if (g && !g->conferida) {
        g->conferida = true;
        const int n = q->Params.Count();
        if (n == static_cast<int>(Valores.size()) && g->limpos.size() == Valores.size()) {
            for (int i = 0; i < n; ++i) {
                TParam& p = q->Params[i];
                if (!SameText(p.Name, (std::begin(Valores) + i)->first)) break;
                g->emOrdem.push_back(&p);
            }
            if (static_cast<int>(g->emOrdem.size()) != n) g->emOrdem.clear();
        }
    }
    if (!g || g->emOrdem.empty() || g->emOrdem.size() != Valores.size()) {
        if (g) Limpa(q, *g);
        Liga(q, Valores);
        return;
    }
    for (std::size_t i = 0; i < Valores.size(); ++i) {
        TParam* p = g->emOrdem[i];
        const TParametroLimpo& l = g->limpos[i];
        p->DataType = l.tipo;
        p->ParamType = l.direcao;
        p->Size = l.tamanho;
        p->SetValue((std::begin(Valores) + i)->second);
    }
}

}  // namespace

TConsultasGuardadas::TConsultasGuardadas() : primeira_(guarda == nullptr) {
    if (primeira_) guarda = new TGuarda();
}

TConsultasGuardadas::~TConsultasGuardadas() {
    if (!primeira_) return;
    delete guarda;
    guarda = nullptr;
}

TComando::TComando(const std::string& Sql) : q(Toma(Sql)) {}
TComando::~TComando() { Devolve(q); }

TConsulta::TConsulta(const std::string& Sql, const TValores& Valores) : c(Sql), q(c.q) {
    Liga(q, Valores);
    q->Open();
}

int Executa(const std::string& Sql, const TValores& Valores) {
    TComando c(Sql);
    Liga(c.q, Valores);
    c.q->ExecSQL();
    return c.q->RowsAffected();
}

void InsereItemEntrada(TColunasItem Colunas, std::string_view Sequencia, TFixasItem Fixas) {
    // Written once in place: an invoice of many items names the same columns for every one of
    // them, and the last text made is kept for the same names.
    static constexpr std::string_view kInicio = "INSERT INTO KODRU_MAT.ITEM_ENTRADA (";
    static constexpr std::string_view kMeio = "CODIGO_TIPO_CREDITO, CODIGO_BASE_CREDITO) VALUES (";
    static constexpr std::string_view kFim =
        "(SELECT MIN(T.CODIGO_TIPO_CREDITO) FROM KODRU_FIS.TIPO_CREDITO_CFOP T WHERE T.CODIGO_NATUREZA_OPERACAO = "
        ":CODIGO_NATUREZA_OPERACAO), (SELECT MIN(B.CODIGO_BASE_CREDITO) FROM KODRU_FIS.BASE_CREDITO_CFOP B WHERE "
        "B.CODIGO_NATUREZA_OPERACAO = :CODIGO_NATUREZA_OPERACAO))";
    thread_local std::vector<std::string> nomes;
    thread_local std::vector<std::pair<std::string, std::string>> fixas;
    thread_local std::string sequencia, sql;
    bool igual = !sql.empty() && nomes.size() == Colunas.size() && fixas.size() == Fixas.size() && sequencia == Sequencia;
    for (std::size_t i = 0; igual && i < nomes.size(); ++i) igual = nomes[i] == (std::begin(Colunas) + i)->first;
    for (std::size_t i = 0; igual && i < fixas.size(); ++i) {
        const auto& f = *(std::begin(Fixas) + i);
        igual = fixas[i].first == f.first && fixas[i].second == f.second;
    }
    if (!igual) {
        nomes.clear();
        fixas.clear();
        std::size_t tamanho = 0;
        for (const auto& c : Colunas) {
            nomes.emplace_back(c.first);
            tamanho += 2 * c.first.size() + 5;
        }
        for (const auto& f : Fixas) {
            fixas.emplace_back(f.first, f.second);
            tamanho += f.first.size() + f.second.size() + 4;
        }
        sequencia = Sequencia;
        sql.clear();
        sql.reserve(kInicio.size() + kMeio.size() + kFim.size() + tamanho + 64);
        sql += kInicio;
        if (!Sequencia.empty()) sql += "SEQUENCIAL_ITEM_ENTRADA, ";
        for (const auto& c : Colunas) sql.append(c.first).append(", ");
        for (const auto& f : Fixas) sql.append(f.first).append(", ");
        sql += kMeio;
        if (!Sequencia.empty()) sql.append(Sequencia).append(".NEXTVAL, ");
        for (const auto& c : Colunas) sql.append(":").append(c.first).append(", ");
        for (const auto& f : Fixas) sql.append(f.second).append(", ");
        sql += kFim;
    }
    // Every column is bound on every row: the last row's values are not cleaned first.
    TGuardada* g = nullptr;
    struct TTomada {
        TQuery* q;
        ~TTomada() { Devolve(q); }
    } c{Toma(sql, &g, false)};
    LigaTodos(c.q, g, Colunas);
    c.q->ExecSQL();
}

double ProximoValor(const std::string& Sequencia) {
    return ProximaSequencia(Sequencia, [](const std::string& Sql) {
        TConsulta q(Sql);
        return q->Fields[0]->AsFloat();
    });
}

double Num(TField* f) {
    if (!f || f->IsNull()) return 0;
    // A number's text is never blank: only a text column needs reading as text first.
    if (!f->IsNumeric() && Trim(f->AsString()).empty()) return 0;
    return f->AsFloat();
}

std::string Txt(TField* f) { return !f || f->IsNull() ? std::string() : Trim(f->AsString()); }

bool Nulo(TField* f) {
    if (!f || f->IsNull()) return true;
    return !f->IsNumeric() && Trim(f->AsString()).empty();
}

double Num(TDataSet* d, const std::string& Campo) { return Num(d ? d->FindField(Campo) : nullptr); }
std::string Txt(TDataSet* d, const std::string& Campo) { return Txt(d ? d->FindField(Campo) : nullptr); }
bool Nulo(TDataSet* d, const std::string& Campo) { return Nulo(d ? d->FindField(Campo) : nullptr); }

Variant NuloSeZero(double Valor) { return Valor == 0 ? Variant::Null() : Variant(Valor); }
Variant NuloSeVazio(const std::string& Texto) { return Texto.empty() ? Variant::Null() : Variant(Texto); }

bool Marcado(TField* f) {
    if (!f || f->IsNull()) return false;
    std::string t = UpperCase(Trim(f->AsString()));
    return t == "1" || t == "TRUE" || t == "S" || t == "T";
}

double R2(double Valor) { return ArredondaCasas(Valor, 2); }

std::string ListaMateriais(TDataSet* Linhas, TValores& Valores) {
    std::set<double> vistos;
    TField* const produto = Linhas->FindField("ProdutoPara");  // (the walk changes no fields)
    for (Linhas->First(); !Linhas->Eof(); Linhas->Next()) {
        double m = 0;
        if (TryStrToFloat(Txt(produto), m) && vistos.insert(m).second)
            Valores.push_back({"M" + std::to_string(Valores.size() + 1), Variant(m)});
    }
    return vs::xml_import::Marcadores("M", static_cast<int>(Valores.size()));
}

}  // namespace importacao_xml::sql
