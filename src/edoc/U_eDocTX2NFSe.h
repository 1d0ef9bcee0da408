#pragma once
// The TX2 text of one NFS-e RPS (recibo provisório de serviços) built from the note's rows: the
// standard layout of the manager service's NFS-e, or the Birigui layout with its invoice and
// service blocks. Both e-document managers build their NFS-e through this one builder.

#include <functional>
#include <string>

struct TNFe;

struct TContextoTX2NFSe {
    // The company's city as its register spells it (KODRU_FIS.EMPRESA.CIDADE).
    std::string cidade;
    // The printer of the "IMPRESSORA=" line; empty for none (each screen has its own rule).
    std::string impressora;
};

class TGeradorTX2NFSe {
public:
    explicit TGeradorTX2NFSe(TContextoTX2NFSe contexto) : ctx_(std::move(contexto)) {}

    // The one city whose RPS has its own layout; the comparison is exact, as the service's.
    static bool cidadeBirigui(const std::string& cidade) { return cidade == "BIRIGUI"; }

    // Builds the RPS of nota.id_nota into nota.NFe and stores the text.
    void gerarNFSe(TNFe& nota);
    // The recipient's and the carrier's invoice addresses as the RPS carries them.
    static void incluirEmailsNFSe(TNFe& nota);
    // "IMPRESSORA=" + the printer, when there is one.
    void incluirImpressoraNFSe(TNFe& nota) const;

    // The current user's e-document printer preference (KODRU.USUARIO_PREFERENCIAS of the
    // session user's employee entity): false when there is no row.
    static bool preferenciaImpressao(int& utiliza_impressao_edoc, std::string& impressora);

    // The opening lines of a batch: "formato=tx2", "padrao=TecnoNFSe" (not for Birigui) and
    // "nomecidade=" + the city.
    static std::string cabecalhoLoteNFSe(const std::string& cidade);

private:
    TContextoTX2NFSe ctx_;
};
