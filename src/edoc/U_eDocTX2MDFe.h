#pragma once
// The TX2 text of one MDF-e (model 58): the batch header, the main group and the groups of
// loading cities, route states, unloading cities with their documents, seals, the road modal,
// CIOT, drivers, trailers, toll vouchers, contracting parties, insurance with its endorsements
// and the freight payments with their components and instalments. Shared by both managers.

#include <string>

#include "platform/rtl/Classes.h"
#include "platform/rtl/Variant.h"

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
    // The date from which the note's version applies to the MDF-e's company and model;
    // 01/01/2021 when the MDF-e does not exist, Null when the version is not registered.
    Variant dataVigenciaNotaTecnicaNota(const std::string& codigo, double versao, int id_mdfe) const;
    // True when that date is later than 01/01/2021 and not later than the database's clock.
    bool notaTecnicaVigente(const std::string& codigo, double versao, int id_mdfe) const;
    bool notaTecnica2021001Vigente(int id_mdfe) const { return notaTecnicaVigente("2021.001", 1.01, id_mdfe); }

    // The groups, each one block per row of its query between its command lines, appended to R.MDFe.
    void gerarMunicipiosCarregamentoMDFe(TMDFe& R);
    void gerarPercursoMDFe(TMDFe& R);
    // Each unloading city with its CT-e, paper CT, NF-e and paper NF inside.
    void gerarMunicipiosDescargaMDFe(TMDFe& R);
    void gerarCTeMDFe(TMDFe& R, int municipioIBGE);
    void gerarCTMDFe(TMDFe& R, int municipioIBGE);
    void gerarNFeMDFe(TMDFe& R, int municipioIBGE);
    void gerarNFMDFe(TMDFe& R, int municipioIBGE);
    void gerarLacresMDFe(TMDFe& R);
    void gerarRodoviarioMDFe(TMDFe& R);
    void gerarCIOTMDFe(TMDFe& R);
    void gerarCondutoresMDFe(TMDFe& R);
    void gerarReboquesMDFe(TMDFe& R);
    void gerarValePedagioMDFe(TMDFe& R);
    void gerarContratanteMDFe(TMDFe& R);
    // Each insurance with its endorsements inside.
    void gerarSeguroMDFe(TMDFe& R);
    void gerarPagamentoMDFe(TMDFe& R);
    void gerarComponentesMDFe(TMDFe& R);
    void gerarPrazoMDFe(TMDFe& R);
};
