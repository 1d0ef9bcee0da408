#pragma once
// The TX2 text of one MDF-e (model 58): the batch header, the main group and the groups of
// loading cities, route states, unloading cities with their documents, seals, the road modal,
// CIOT, drivers, trailers, toll vouchers, contracting parties, insurance with its endorsements
// and the freight payments with their components and instalments. Shared by both managers.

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
    // The environment letter the calling screen shows ("P", "H"); "P" when empty. It picks the
    // validity of the technical notes that switch the newer fields on.
    std::string ambiente;

    // Fills R.MDFe and R.chave_acesso and stores the text in KODRU_FIS.MDFE.ARQUIVO_TX2.
    void gerarTX2MDFe(TMDFe& R, double numeroLote);
    static double gerarNumeroLoteMDFe();
    static void gravarTX2MDFe(const TMDFe& R);
    // The issuer state's UTC offset for dhEmi ("-03:00"); raises when the state has none.
    static std::string fusoEmitente(const std::string& uf);
    // The MDF-e's company and model ("58" when it has none); false when there is no such MDF-e.
    static bool empresaModeloMDFe(int id_mdfe, double& empresa, std::string& modelo);
    // 1 when the note's version applies to the MDF-e: its validity date is later than 01/01/2021
    // and not later than the database's clock; else 0.
    int notaTecnicaVigente(int id_mdfe, const std::string& codigo, double versao) const;
};
