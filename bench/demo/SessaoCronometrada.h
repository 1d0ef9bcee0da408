// A session that times what the ERP database spends on the plug-in's behalf: the embedded
// database runs on the plug-in's thread here, where the Oracle server would run on a machine
// of its own. Every call crosses into the database through one of these; the time inside is
// read from the monotonic clock (a thread CPU clock read costs a system call, and the calls
// wait on nothing but the CPU), less the time handed back to the caller's row sink.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/data/Driver.h"

namespace vs::bench {

// A text on one line, "\\", "\n", "\r" and "\t" written for those characters (and "\"" for a
// quote, as a C++ literal writes it, when `aspas`).
inline std::string EscapaLinha(const std::string& texto, bool aspas = false) {
    std::string linha;
    linha.reserve(texto.size());
    for (char c : texto) {
        switch (c) {
            case '\\': linha += "\\\\"; break;
            case '\n': linha += "\\n"; break;
            case '\r': linha += "\\r"; break;
            case '\t': linha += "\\t"; break;
            case '"': linha += aspas ? "\\\"" : "\""; break;
            default: linha += c;
        }
    }
    return linha;
}

// With VS_DEMO_SQL_TEXTS naming a file, the same calls' kinds and texts as they are, one a line
// (EscapaLinha; no parameters).
inline void AnotaTexto(const char* tipo, const std::string& sql) {
    static FILE* arquivo = std::getenv("VS_DEMO_SQL_TEXTS") ? std::fopen(std::getenv("VS_DEMO_SQL_TEXTS"), "w") : nullptr;
    if (!arquivo) return;
    const std::string linha = EscapaLinha(sql);
    std::fprintf(arquivo, "%s\t%s\n", tipo, linha.c_str());
    std::fflush(arquivo);
}

// With VS_DEMO_SQL_LOG naming a file, every call the plug-in makes into the ERP database is
// written there, one a line: its kind (Q query, K kept statement, E statement, C cursor, P
// procedure, T/M/R transaction), its text on one line and its parameters' names, each with a
// digest of its value (never the value), so that a statement repeated with the same parameters
// is seen as the same line. The bench marks each import with a "#" line.
inline void AnotaChamada(const char* tipo, const std::string& sql, const vs::data::Params& params) {
    AnotaTexto(tipo, sql);
    static FILE* arquivo = std::getenv("VS_DEMO_SQL_LOG") ? std::fopen(std::getenv("VS_DEMO_SQL_LOG"), "w") : nullptr;
    if (!arquivo) return;
    std::string linha = sql;
    for (char& c : linha)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    std::fprintf(arquivo, "%s\t%s\t", tipo, linha.c_str());
    for (const vs::data::Param& p : params) {
        std::string v;
        try {
            v = p.value.IsNull() ? "" : p.value.AsString();
        } catch (...) {
            v = "?";
        }
        std::fprintf(arquivo, "%s=%zx;", p.name.c_str(), std::hash<std::string>{}(v));
    }
    std::fputc('\n', arquivo);
    std::fflush(arquivo);
}

class Cronometro {
public:
    using Clock = std::chrono::steady_clock;
    double Segundos() const { return std::chrono::duration<double>(total_).count(); }
    // When given: every call of the plug-in's into the database, by its kind and its SQL text or
    // routine's name, counted.
    std::unordered_map<std::string, int>* chamadas = nullptr;
    void Conta(const char* tipo, const std::string& texto) {
        if (chamadas) ++(*chamadas)[std::string(tipo) + texto];
    }

    // The database's time from construction to destruction.
    class Dentro {
    public:
        explicit Dentro(Cronometro& c) : c_(c), t0_(Clock::now()) {}
        ~Dentro() { c_.total_ += Clock::now() - t0_; }
        Dentro(const Dentro&) = delete;
        Dentro& operator=(const Dentro&) = delete;

    private:
        Cronometro& c_;
        Clock::time_point t0_;
    };
    // The caller's time in the middle of a database call, taken off the database's.
    class Fora {
    public:
        explicit Fora(Cronometro& c) : c_(c), t0_(Clock::now()) {}
        ~Fora() { c_.total_ -= Clock::now() - t0_; }
        Fora(const Fora&) = delete;
        Fora& operator=(const Fora&) = delete;

    private:
        Cronometro& c_;
        Clock::time_point t0_;
    };

private:
    Clock::duration total_{};
};

class CursorCronometrado final : public vs::data::ICursor {
public:
    CursorCronometrado(std::unique_ptr<vs::data::ICursor> c, Cronometro& t) : c_(std::move(c)), t_(t) {}
    const std::vector<vs::data::ColumnInfo>& Columns() const override { return c_->Columns(); }
    const std::shared_ptr<const std::vector<vs::data::ColumnInfo>>& SharedColumns() const override {
        return c_->SharedColumns();
    }
    bool Fetch(std::vector<Variant>& row) override {
        Cronometro::Dentro d(t_);
        return c_->Fetch(row);
    }

private:
    std::unique_ptr<vs::data::ICursor> c_;
    Cronometro& t_;
};

class DriverCronometrado final : public vs::data::IDriver {
public:
    DriverCronometrado(vs::data::IDriver& d, Cronometro& t) : d_(d), t_(t) {}
    std::unique_ptr<vs::data::ISession> Connect(const std::string& serverName, const std::string& userName,
                                                const std::string& password) override;

private:
    vs::data::IDriver& d_;
    Cronometro& t_;
};

class SessaoCronometrada final : public vs::data::ISession {
public:
    // `s` stays the caller's unless `dono` hands it over.
    SessaoCronometrada(vs::data::ISession& s, Cronometro& t, std::unique_ptr<vs::data::ISession> dono = nullptr)
        : dono_(std::move(dono)), s_(s), t_(t), driver_(s.Driver(), t) {}

    vs::data::IDriver& Driver() override { return driver_; }
    std::string ServerName() const override { return s_.ServerName(); }
    std::string UserName() const override { return s_.UserName(); }
    std::unique_ptr<vs::data::ICursor> OpenCursor(const std::string& sql, const vs::data::Params& params) override {
        t_.Conta("open: ", sql);
        AnotaChamada("C", sql, params);
        Cronometro::Dentro d(t_);
        return std::make_unique<CursorCronometrado>(s_.OpenCursor(sql, params), t_);
    }
    void OpenInto(const std::string& sql, const vs::data::Params& params, std::unique_ptr<vs::data::IKeptStatement>& kept,
                  vs::data::IRowSink& sink) override {
        struct Ralo final : vs::data::IRowSink {
            vs::data::IRowSink& s;
            Cronometro& t;
            Ralo(vs::data::IRowSink& s, Cronometro& t) : s(s), t(t) {}
            void Columns(const std::vector<vs::data::ColumnInfo>& columns,
                         const std::shared_ptr<const std::vector<vs::data::ColumnInfo>>& shared) override {
                Cronometro::Fora f(t);
                s.Columns(columns, shared);
            }
            std::vector<Variant>& Row() override {
                Cronometro::Fora f(t);
                return s.Row();
            }
        } ralo(sink, t_);
        t_.Conta("open: ", sql);
        AnotaChamada("Q", sql, params);
        Cronometro::Dentro d(t_);
        s_.OpenInto(sql, params, kept, ralo);
    }
    int64_t Execute(const std::string& sql, vs::data::Params& params) override {
        t_.Conta("execute: ", sql);
        AnotaChamada("E", sql, params);
        Cronometro::Dentro d(t_);
        return s_.Execute(sql, params);
    }
    int64_t ExecuteKept(const std::string& sql, vs::data::Params& params,
                        std::unique_ptr<vs::data::IKeptStatement>& kept) override {
        t_.Conta("execute: ", sql);
        AnotaChamada("K", sql, params);
        Cronometro::Dentro d(t_);
        return s_.ExecuteKept(sql, params, kept);
    }
    void Prepare(const std::string& sql) override {
        t_.Conta("prepare: ", sql);
        Cronometro::Dentro d(t_);
        s_.Prepare(sql);
    }
    void CallProcedure(const std::string& name, vs::data::Params& params) override {
        t_.Conta("call: ", name);
        AnotaChamada("P", name, params);
        Cronometro::Dentro d(t_);
        s_.CallProcedure(name, params);
    }
    vs::data::Params DescribeProcedure(const std::string& name) override {
        Cronometro::Dentro d(t_);
        return s_.DescribeProcedure(name);
    }
    void StartTransaction() override {
        t_.Conta("StartTransaction", "");
        AnotaChamada("T", "StartTransaction", {});
        Cronometro::Dentro d(t_);
        s_.StartTransaction();
    }
    void Commit() override {
        t_.Conta("Commit", "");
        AnotaChamada("M", "Commit", {});
        Cronometro::Dentro d(t_);
        s_.Commit();
    }
    void Rollback() override {
        t_.Conta("Rollback", "");
        AnotaChamada("R", "Rollback", {});
        Cronometro::Dentro d(t_);
        s_.Rollback();
    }
    bool InTransaction() const override { return s_.InTransaction(); }

private:
    std::unique_ptr<vs::data::ISession> dono_;
    vs::data::ISession& s_;
    Cronometro& t_;
    DriverCronometrado driver_;
};

inline std::unique_ptr<vs::data::ISession> DriverCronometrado::Connect(const std::string& serverName,
                                                                        const std::string& userName,
                                                                        const std::string& password) {
    std::unique_ptr<vs::data::ISession> s;
    {
        Cronometro::Dentro d(t_);
        s = d_.Connect(serverName, userName, password);
    }
    vs::data::ISession& ref = *s;
    return std::make_unique<SessaoCronometrada>(ref, t_, std::move(s));
}

}  // namespace vs::bench
