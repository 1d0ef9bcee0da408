// What the bank registry's screens share: cached queries with their update statements, the
// captions of the bank screens' message boxes.
#pragma once

#include <initializer_list>
#include <string>

#include "platform/data/DBTables.h"
#include "platform/ui/Forms.h"

namespace vs::banking {

inline const std::string kCapAdvertencia = ".:: Advertência ::.";
inline const std::string kCapConfirmacao = ".:: Confirmação ::.";
inline const std::string kCapInformacao = ".:: Informação ::.";
inline const std::string kCapErro = ".:: Erro ::.";

// A query on "Data_Base" with cached updates written by its own update object.
TQuery* ConsultaComCache(TComponent* Owner, const std::string& Name, const std::string& Sql,
                         const std::string& InsertSql, const std::string& ModifySql,
                         const std::string& DeleteSql);
// A plain query on "Data_Base" with its text.
TQuery* Consulta(TComponent* Owner, const std::string& Name, const std::string& Sql);

// The message boxes of the bank screens (Application->MessageBox with the icon's flag).
int Aviso(const std::string& Texto);        // warning, ".:: Advertência ::."
int Informacao(const std::string& Texto);   // information, ".:: Informação ::."
int Erro(const std::string& Texto);         // error, ".:: Erro ::."
bool Confirma(const std::string& Texto);    // question Yes/No, ".:: Confirmação ::."

// The dataset is being inserted or edited.
bool EmEdicao(TDataSet* D);

// The captions of a screen's fields, each label naming its field: (label name, caption, field).
struct TRotuloCampo {
    const char* Nome;
    const char* Titulo;
    TWinControl* Campo;
};
void Rotula(TComponent* Owner, TWinControl* Parent, std::initializer_list<TRotuloCampo> Rotulos);

}  // namespace vs::banking
