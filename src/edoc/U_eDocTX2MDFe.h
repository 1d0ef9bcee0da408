#pragma once
// The TX2 text of one MDF-e (model 58): the batch header, the main group and the groups of
// loading cities, route states, unloading cities with their documents, seals, the road modal,
// drivers and insurance with its endorsements. Shared by both e-document managers.

#include <string>

#include "platform/rtl/Classes.h"

struct TMDFe {
    int id_mdfe = 0;
    TStringList MDFe;  // the document's TX2 lines
    std::string chave_acesso;
    std::string descricaoFormaEmissao;
    std::string situacao;
    std::string descricao_situacao;
    std::string retorno_completo;
};

class TGeradorTX2MDFe {
public:
    // Fills R.MDFe and R.chave_acesso and stores the text in KODRU_FIS.MDFE.ARQUIVO_TX2.
    void gerarTX2MDFe(TMDFe& R, double numeroLote);
    static double gerarNumeroLoteMDFe();
    static void gravarTX2MDFe(const TMDFe& R);
    // The issuer state's UTC offset for dhEmi ("-03:00"); raises when the state has none.
    static std::string fusoEmitente(const std::string& uf);
};
