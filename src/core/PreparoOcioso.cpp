#include "src/core/PreparoOcioso.h"

#include "platform/data/DBTables.h"
#include "platform/data/Driver.h"
#include "src/core/U_DataModule_Library.h"

// PreparoOcioso_Textos.cpp: the texts as the import runs them, byte for byte (a text that differs
// by a space is another statement).
extern const char* const kTextosPreparoOcioso[];
extern const std::size_t kQuantidadeTextosPreparoOcioso;

namespace {

struct TPreparo {
    vs::data::ISession* Sessao = nullptr;
    std::size_t Proximo = 0;
} Preparo;

}  // namespace

void ReiniciaPreparoOcioso() { Preparo = TPreparo{}; }

std::size_t QuantidadePreparoOcioso() { return kQuantidadeTextosPreparoOcioso; }
const char* TextoPreparoOcioso(std::size_t Indice) {
    return Indice < kQuantidadeTextosPreparoOcioso ? kTextosPreparoOcioso[Indice] : nullptr;
}

void PreparoOcioso(TObject*, bool& Done) {
    Done = true;
    TDatabase* db = DataModule_Library ? DataModule_Library->Database1 : nullptr;
    vs::data::ISession* sessao = db ? db->Handle() : nullptr;
    if (!sessao) return;
    if (sessao != Preparo.Sessao) Preparo = TPreparo{sessao, 0};
    if (Preparo.Proximo >= kQuantidadeTextosPreparoOcioso) return;
    const char* texto = kTextosPreparoOcioso[Preparo.Proximo++];
    try {
        // (a transaction left open while the person is asked: the catalog is not read inside it)
        if (!db->InTransaction()) sessao->Prepare(texto);
    } catch (const std::exception&) {
        // What the database refuses here the import itself meets and tells; nothing for the idle step to say.
    }
    Done = Preparo.Proximo >= kQuantidadeTextosPreparoOcioso;
}
