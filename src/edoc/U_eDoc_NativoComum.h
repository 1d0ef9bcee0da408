#pragma once
// Small helpers shared by the translation units of TF_eDoc_Nativo.

#include <memory>
#include <string>

#include "platform/data/DBTables.h"
#include "platform/rtl/Component.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "src/core/U_Consulta.h"

namespace edoc_nativo {

using vs::dados::Consulta;
using vs::dados::QueryPtr;
using vs::dados::Txt;

template <class T>
T* Cria(TComponent* dono, TWinControl* pai, const char* nome, const std::string& titulo = "", int esquerda = 0) {
    T* c = new T(dono);
    c->SetName(nome);
    if (pai) c->SetParent(pai);
    if (!titulo.empty()) c->SetCaption(titulo);
    if (esquerda) c->SetLeft(esquerda);
    return c;
}

inline void Aviso(const std::string& texto) { MessageDlg(texto, mtWarning, {mbOK}); }

// Puts a dataset back on the row it was on.
struct TBookmarkGuard {
    TDataSet* d;
    TBookmark b;
    explicit TBookmarkGuard(TDataSet* ds) : d(ds), b(ds->GetBookmark()) {}
    ~TBookmarkGuard() {
        if (d->Active() && d->BookmarkValid(b)) d->GotoBookmark(b);
    }
};

// The main connection, for the transactions the events run in.
inline TDatabase* BancoPrincipal() { return TDatabase::FindDatabase("Data_Base"); }

}  // namespace edoc_nativo

#include "src/core/U_KODRU.h"

namespace edoc_nativo {

// The readers hand their XML lines to the caller: take them (as text) and free them.
inline std::string TomaXml(TRetornoManager& r) {
    std::string t;
    if (r.XML) {
        t = r.XML->Text();
        delete r.XML;
        r.XML = nullptr;
    }
    return t;
}
inline void LiberaRecibo(TRetornoRecibo& r) {
    for (TRetornoManager& p : r.protNFe) TomaXml(p);
}

}  // namespace edoc_nativo
