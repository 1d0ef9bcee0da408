/*
 * Gives the item editor's sub-forms their data access: statements run on a query made for the
 * call, reads of the item and header rows that tolerate missing data, and two ways to store the
 * item. Both stores park dataset events, call the context's BeforePostItemEntrada directly and put
 * the events back through a guard object, also when an exception leaves. The asset copy works in
 * two steps, Guarda and later Restaura, over four tables that share the item's key.
 */
#include "src/invoice_items/AbaItem.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/invoice_items/ConsultaItem.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Novo.h"

namespace vs::itens {

double Num(const Variant& v) { return v.IsNullOrEmpty() ? 0 : v.AsFloat(); }

namespace {

void Liga(TQuery& q, const vs::data::Params& Params) {
    for (const auto& p : Params) q.ParamByName(p.name)->SetValue(p.value);
}

}  // namespace

// Null stands both for no row and for a Null in the first column; a caller that must tell them
// apart needs Linhas.
Variant Valor(const std::string& Sql, const vs::data::Params& Params) {
    QueryPtr q = Consulta(Sql);
    Liga(*q, Params);
    q->Open();
    return q->IsEmpty() ? Variant::Null() : q->Fields[0]->Value();
}

std::vector<std::vector<Variant>> Linhas(const std::string& Sql, const vs::data::Params& Params) {
    QueryPtr q = Consulta(Sql);
    Liga(*q, Params);
    q->Open();
    std::vector<std::vector<Variant>> r;
    for (q->First(); !q->Eof(); q->Next()) {
        std::vector<Variant> l;
        for (int i = 0; i < q->FieldCount(); ++i) l.push_back(q->Fields[i]->Value());
        r.push_back(std::move(l));
    }
    return r;
}

void Executa(const std::string& Sql, const vs::data::Params& Params) {
    QueryPtr q = Consulta(Sql);
    Liga(*q, Params);
    q->ExecSQL();
}

void Foca(TWinControl* Controle) {
    if (Controle && Controle->CanFocus()) Controle->SetFocus();
}

void Recusa(const std::string& Mensagem, TMsgDlgType Tipo) {
    MessageDlg(Mensagem, Tipo, {mbOK});
    Abort();
}

// The editor is both owner and reference, so this object must not outlive it.
TAbaItem::TAbaItem(TF_Nota_Entrada_Detalhe_Item_Novo& Editor) : TComponent(&Editor), F(Editor) {}

TDataSet* TAbaItem::Item() const { return F.MainTable; }
TDataSet* TAbaItem::Cabecalho() const { return F.Contexto.Q_Nota_Entrada; }

// A missing or closed dataset, an unknown column and a Null all read as 0, so a misspelt column
// name raises nothing here.
double TAbaItem::N(const std::string& c) const {
    TField* f = Item() && Item()->Active() ? Item()->FindField(c) : nullptr;
    return f ? Num(f->Value()) : 0;
}
std::string TAbaItem::T(const std::string& c) const {
    TField* f = Item() && Item()->Active() ? Item()->FindField(c) : nullptr;
    return f ? f->AsString() : std::string();
}
// An unknown column or a closed dataset counts as null too.
bool TAbaItem::Nulo(const std::string& c) const {
    TField* f = Item() && Item()->Active() ? Item()->FindField(c) : nullptr;
    return !f || f->Value().IsNullOrEmpty();
}
// Does not put the row in edit, which is left to the caller; a column the dataset lacks is skipped
// silently.
void TAbaItem::Define(const std::string& c, const Variant& v) {
    if (TField* f = Item() ? Item()->FindField(c) : nullptr) f->SetValue(v);
}
double TAbaItem::NC(const std::string& c) const {
    TField* f = Cabecalho() && Cabecalho()->Active() ? Cabecalho()->FindField(c) : nullptr;
    return f ? Num(f->Value()) : 0;
}
std::string TAbaItem::TC(const std::string& c) const {
    TField* f = Cabecalho() && Cabecalho()->Active() ? Cabecalho()->FindField(c) : nullptr;
    return f ? f->AsString() : std::string();
}
bool TAbaItem::Editando() const {
    return Item() && (Item()->State() == dsEdit || Item()->State() == dsInsert);
}

void TAbaItem::PassoGravaItem() {
    TDataSet* d = Item();
    if (!Editando()) d->Edit();
    // The handler is taken off before F.Grava so that a post made there does not run it; the
    // context's own hook is called once by hand instead.
    TDataSetNotifyEvent antes = d->BeforePost;
    d->BeforePost = nullptr;
    // The guard holds a reference to antes, which must therefore be declared before it. Its
    // destructor swallows a failing Edit because an exception leaving a destructor would end the
    // program.
    struct Volta {
        TDataSet* d;
        TDataSetNotifyEvent& antes;
        ~Volta() {
            d->BeforePost = antes;
            try {
                if (d->Active() && d->State() == dsBrowse) d->Edit();
            } catch (...) {
            }
        }
    } volta{d, antes};
    if (F.Contexto.BeforePostItemEntrada) F.Contexto.BeforePostItemEntrada();
    F.Grava();
}

void TAbaItem::GravaItemSemEventos() {
    // Equal values are refused as well: 100.00 against a price of 100.00 stops here, 99.99 passes.
    // The check comes before any handler is parked, so the refusal has nothing to put back.
    const double ciap = N("VALOR_BASE_CIAP_BEM"), unitario = N("VALOR_UNITARIO_ITEM");
    // Only a CIAP value that was given is held against the price (both 0 is no CIAP).
    if (ciap > 0 && ciap >= unitario)
        Recusa("ATENÇÃO! O valor ICMS unitário do CIAP " + FormatFloat("#,##0.00", ciap) +
                   " (Aba Patrimônio) deve ser menor que o valor unitário do item " + FormatFloat("#,##0.00", unitario),
               mtError);
    auto* q = dynamic_cast<TQuery*>(Item());
    TDataSetNotifyEvent antes = q->BeforePost, depois = q->AfterPost;
    q->BeforePost = nullptr;
    q->AfterPost = nullptr;
    struct Volta {
        TQuery* q;
        TDataSetNotifyEvent antes, depois;
        ~Volta() {
            q->BeforePost = antes;
            q->AfterPost = depois;
            try {
                if (q->Active() && q->State() == dsBrowse) q->Edit();
            } catch (...) {
            }
        }
    } volta{q, antes, depois};
    if (F.Contexto.BeforePostItemEntrada) F.Contexto.BeforePostItemEntrada();
    if (Editando()) q->Post();
    // With cached updates Post only reaches the cache. ApplyUpdates writes it to the database and
    // CommitUpdates then clears it; if the write raises, the clearing is skipped and the changes
    // stay pending.
    if (q->UpdatesPending()) {
        q->ApplyUpdates();
        q->CommitUpdates();
    }
}

// ---------------------------------------------------------------- copy of the asset rows

void TCopiaBensItem::Guarda(double SequencialItem) {
    item_ = SequencialItem;
    tabelas_.clear();
    // The order matters to Restaura, which inserts in this order and deletes in the reverse one; a
    // new table goes after those its rows depend on.
    for (const char* nome : {"KODRU_FIS.BEM", "KODRU_MAT.ITEM_ENTRADA_BEM", "KODRU_FIS.LOCALIZACAO_BEM",
                             "KODRU_MAT.ITEM_ENTRADA_BEM_CIAP"}) {
        QueryPtr q = Consulta(std::string("SELECT * FROM ") + nome + " WHERE SEQUENCIAL_ITEM_ENTRADA = :I");
        q->ParamByName("I")->SetAsFloat(item_);
        q->Open();
        Tabela t{nome, {}, {}};
        // Column names come from the result, so the later INSERT covers whatever columns SELECT *
        // brought.
        for (int i = 0; i < q->FieldCount(); ++i) t.colunas.push_back(q->Fields[i]->FieldName);
        for (q->First(); !q->Eof(); q->Next()) {
            std::vector<Variant> l;
            for (int i = 0; i < q->FieldCount(); ++i) l.push_back(q->Fields[i]->Value());
            t.linhas.push_back(std::move(l));
        }
        tabelas_.push_back(std::move(t));
    }
    guardada_ = true;
}

void TCopiaBensItem::Restaura() {
    // A successful restore spends the copy; without this test a second call would delete rows
    // written since.
    if (!guardada_) return;
    TDatabase* db = TDatabase::FindDatabase("Data_Base");
    // A transaction the caller already has open is joined: commit and rollback are then the
    // caller's, and an error is only passed on.
    const bool propria = db && !db->InTransaction();
    if (propria) db->StartTransaction();
    try {
        // Children first out, parents first in.
        for (auto it = tabelas_.rbegin(); it != tabelas_.rend(); ++it)
            Executa("DELETE FROM " + it->nome + " WHERE SEQUENCIAL_ITEM_ENTRADA = :I", {{"I", Variant(item_)}});
        for (const Tabela& t : tabelas_) {
            std::string cols, vals;
            // Parameters are named by position: columns A, B, C give "A, B, C" and ":P0, :P1,
            // :P2", matched by the names built for each row below.
            for (size_t i = 0; i < t.colunas.size(); ++i) {
                cols += (i ? ", " : "") + t.colunas[i];
                vals += (i ? ", :P" : ":P") + std::to_string(i);
            }
            for (const auto& l : t.linhas) {
                vs::data::Params p;
                for (size_t i = 0; i < l.size(); ++i) p.push_back({"P" + std::to_string(i), l[i]});
                Executa("INSERT INTO " + t.nome + " (" + cols + ") VALUES (" + vals + ")", p);
            }
        }
        if (propria) db->Commit();
    } catch (...) {
        if (propria && db->InTransaction()) db->Rollback();
        throw;
    }
    // Reached only without an error, so a failed restore keeps the copy and can be tried again.
    guardada_ = false;
}

}  // namespace vs::itens
