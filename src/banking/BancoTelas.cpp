/*
 * Creates the queries and labels of the bank screens under the owner the caller gives, and wraps
 * the application's message boxes so that each kind has a fixed caption and icon.
 */
#include "src/banking/BancoTelas.h"

#include "platform/ui/StdCtrls.h"
#include "src/core/C_Global_Form.h"

namespace vs::banking {

TQuery* Consulta(TComponent* Owner, const std::string& Name, const std::string& Sql) {
  auto* q = Create<TQuery>(Owner);
  q->SetName(Name);
  q->DatabaseName = "Data_Base";
  q->SQL.SetText(Sql);
  return q;
}

TQuery* ConsultaComCache(TComponent* Owner, const std::string& Name, const std::string& Sql,
                         const std::string& InsertSql, const std::string& ModifySql,
                         const std::string& DeleteSql) {
  // The base query is built first; caching and the update object are then added to it, so both
  // kinds of query share the same database name.
  TQuery* q = Consulta(Owner, Name, Sql);
  q->CachedUpdates = true;
  auto* u = Create<TUpdateSQL>(Owner);
  // A name whose only "Q_" is at the start loses it: "Q_Banco" gives "Upd_Banco", while "Lote"
  // gives "Upd_Lote".
  u->SetName("Upd_" + Name.substr(Name.rfind("Q_") == 0 ? 2 : 0));
  u->InsertSQL.SetText(InsertSql);
  u->ModifySQL.SetText(ModifySql);
  u->DeleteSQL.SetText(DeleteSql);
  q->SetUpdateObject(u);
  return q;
}

int Aviso(const std::string& Texto) { return Application->MessageBox(Texto, kCapAdvertencia, MB_OK | MB_ICONWARNING); }
int Informacao(const std::string& Texto) {
  return Application->MessageBox(Texto, kCapInformacao, MB_OK | MB_ICONINFORMATION);
}
int Erro(const std::string& Texto) { return Application->MessageBox(Texto, kCapErro, MB_OK | MB_ICONERROR); }
bool Confirma(const std::string& Texto) {
  // Any answer other than Yes counts as a refusal.
  return Application->MessageBox(Texto, kCapConfirmacao, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// A null dataset counts as not being edited, so callers need no check of their own.
bool EmEdicao(TDataSet* D) { return D && (D->State() == dsInsert || D->State() == dsEdit); }

void Rotula(TComponent* Owner, TWinControl* Parent, std::initializer_list<TRotuloCampo> Rotulos) {
    for (const TRotuloCampo& r : Rotulos) {
        auto* l = NovoComponente<TLabel>(Owner, Parent, r.Nome);
        l->SetCaption(r.Titulo);
        l->SetFocusControl(r.Campo);
    }
}

}  // namespace vs::banking
