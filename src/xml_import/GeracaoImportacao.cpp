/*
 * Looks up a document's kind and layout version in a fixed table to get a form generation, then
 * builds that generation's form, so the choice is made in one place.
 */
#include "src/xml_import/GeracaoImportacao.h"

#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos.h"
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V2_Novo.h"
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"

namespace {

struct TLayout {
    bool nfe;
    const char* versao;  // nullptr: every other version of the kind
    int dialogo, lote;
};

// The first matching row wins, so each kind's nullptr row must stay last. A CT-e "2.00" equals no
// listed text and falls to that row: generation 2 on both roads.
constexpr TLayout kLayouts[] = {
    {true, "2.00", 1, 1}, {true, "2.0", 1, 1},  {true, "3.10", 2, 2},  {true, "4.00", 3, 3},  {true, nullptr, 0, 0},
    {false, "1.04", 1, 1}, {false, "2.0", 2, 1}, {false, "3.00", 3, 3}, {false, "4.00", 3, 2}, {false, nullptr, 2, 2},
};

}  // namespace

int GeracaoDoLayout(const std::string& Especie, const std::string& Versao, TViaImportacao Via) {
    const bool nfe = Especie == "NFE";
    for (const TLayout& l : kLayouts)
        if (l.nfe == nfe && (!l.versao || Versao == l.versao)) return Via == TViaImportacao::LoteMultiCTe ? l.lote : l.dialogo;
    return 0;
}

TQuadroImportacaoXml* CriaFormularioImportacao(TComponent* Owner, const std::string& Especie, const std::string& Versao,
                                               TViaImportacao Via) {
    switch (GeracaoDoLayout(Especie, Versao, Via)) {
        case 1: return Create<TF_Nota_Entrada_DE_PARA_Produtos>(Owner);
        case 2: return Create<TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo>(Owner);
        case 3: return Create<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo>(Owner);
        // Reached for 0, an NF-e whose version is not listed.
        default: return nullptr;
    }
}
