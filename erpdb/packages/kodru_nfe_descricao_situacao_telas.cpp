// KODRU_NFE.DESCRICAO_SITUACAO_TELAS(situacao IN OUT, cor_label OUT): the caption and colour
// of a status box of the invoice screens, by the screen's letter: D "Abertas" clWindowText,
// V "Advertências" clOlive, I "Divergentes" clRed, C "Canceladas" clGray, R "Denegadas"
// clMaroon, F "Fechadas" clBlue, O "Ag. Análise" clPurple, L "Analisado" clGreen. Another
// letter keeps its text and gets clWindowText.
#include <utility>

#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

using vs::data::DbType;

void Register_KODRU_NFE_DESCRICAO_SITUACAO_TELAS(PackageRegistry& r) {
    r.Procedure("KODRU_NFE.DESCRICAO_SITUACAO_TELAS",
                {InOut("SITUACAO", DbType::String), Out("COR_LABEL", DbType::String)},
                [](CallContext&, std::vector<Variant>& a) {
                    struct Caixa {
                        const char* letra;
                        const char* texto;
                        const char* cor;
                    };
                    static const Caixa caixas[] = {
                        {"D", "Abertas", "clWindowText"}, {"V", "Advertências", "clOlive"},
                        {"I", "Divergentes", "clRed"},    {"C", "Canceladas", "clGray"},
                        {"R", "Denegadas", "clMaroon"},   {"F", "Fechadas", "clBlue"},
                        {"O", "Ag. Análise", "clPurple"}, {"L", "Analisado", "clGreen"}};
                    std::string s = a[0].IsNullOrEmpty() ? "" : a[0].AsString();
                    a[1] = Variant("clWindowText");
                    for (const Caixa& c : caixas)
                        if (s == c.letra) {
                            a[0] = Variant(std::string(c.texto));
                            a[1] = Variant(std::string(c.cor));
                        }
                    return Variant();
                });
}

}  // namespace vs::erpdb
