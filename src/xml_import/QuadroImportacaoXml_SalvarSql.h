#pragma once
// What the save's modules share: short-lived statements on "Data_Base" with bound values, and
// field reads that take an empty or absent column as 0 or "".

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/data/DBTables.h"

namespace importacao_xml::sql {

using TValores = std::vector<std::pair<std::string, Variant>>;

// While one lives on this thread (a run of steps that asks the same statements for every item:
// the mapping, the save), TComando, TConsulta and Executa keep their queries by text: the text is
// set and parsed once, and each use binds its values on the parameters as the text made them.
class TConsultasGuardadas {
public:
    TConsultasGuardadas();
    ~TConsultasGuardadas();
    TConsultasGuardadas(const TConsultasGuardadas&) = delete;
    TConsultasGuardadas& operator=(const TConsultasGuardadas&) = delete;

private:
    bool primeira_;
};

// A query on "Data_Base" with the text, closed, its parameters unbound; closed and given back
// (or freed) with the object.
struct TComando {
    explicit TComando(const std::string& Sql);
    ~TComando();
    TComando(const TComando&) = delete;
    TComando& operator=(const TComando&) = delete;
    TQuery* operator->() const { return q; }
    TQuery* q;
};

// A query with its values bound, opened; given back with the object.
struct TConsulta {
    explicit TConsulta(const std::string& Sql, const TValores& Valores = {});
    TQuery* operator->() const { return q; }
    TComando c;
    TQuery* q;
};
// Runs a statement or block with its values bound; the number of rows it changed.
int Executa(const std::string& Sql, const TValores& Valores = {});
// One row of KODRU_MAT.ITEM_ENTRADA: each column bound by its own name, and the smallest credit
// type and base of the item's CFOP (CODIGO_NATUREZA_OPERACAO, one of the columns) read by the
// statement itself.
// The columns are named by literals: a row of many columns, written for every item, builds no
// name.
// Sequencia (when given) makes the row's SEQUENCIAL_ITEM_ENTRADA, first of its columns, by its
// NEXTVAL inside the same statement. Fixas are the columns every row of every save writes alike,
// each with its value as the statement's text ("0", "NULL"): nothing to bind for them.
using TColunasItem = std::initializer_list<std::pair<std::string_view, Variant>>;
using TFixasItem = std::initializer_list<std::pair<std::string_view, std::string_view>>;
void InsereItemEntrada(TColunasItem Colunas, std::string_view Sequencia = {}, TFixasItem Fixas = {});
// The materials (ProdutoPara) of the rows as the list :M1 .. :Mn of a statement, each once, and
// the list's text.
std::string ListaMateriais(TDataSet* Linhas, TValores& Valores);
// ProximaSequencia on a kept statement while a run keeps them.
double ProximoValor(const std::string& Sequencia);

double Num(TDataSet* d, const std::string& Campo);       // Null, blank or absent: 0
std::string Txt(TDataSet* d, const std::string& Campo);  // trimmed; Null or absent: ""
bool Nulo(TDataSet* d, const std::string& Campo);         // Null, blank or absent
// The same of a field already found (nullptr: absent).
double Num(TField* f);
std::string Txt(TField* f);
bool Nulo(TField* f);
// A number, or Null for 0 (the statements that write 0 as no value).
Variant NuloSeZero(double Valor);
// A text, or Null when empty.
Variant NuloSeVazio(const std::string& Texto);
// A check-box column ticked ("1", "TRUE", "S" or "T"); Null or absent is not.
bool Marcado(TField* f);
// An amount rounded to the cent, halves to the even neighbour.
double R2(double Valor);

}  // namespace importacao_xml::sql
