#pragma once
// The TX2 text of one point-of-sale coupon (KODRU_PDV.CUPOM), as an NFC-e or as the NF-e the
// coupon carries: header, totals, items, payments with the sales intermediary, the printer and
// e-mail directives. Both e-document managers build their coupons through this one builder; the
// CF-e SAT text is the SAT client's own.
//
// Coupon data is read on the point-of-sale connection (the database named ConexaoPDV, which the
// calling application provides); the order category's intermediary on the main connection.

#include <functional>
#include <string>

#include "platform/rtl/Classes.h"
#include "platform/ui/Types.h"

class TDatabase;

enum TTipoConexao { tcBDE, tcDBE };
enum TTipoEnvioNFCe { teNFCE, TeNFE, TeCFE };
enum TOrigemEnvio_Log { oePDV, oeGerenciadoreDOC, oeThreadEnvio };

struct TNFCe {
    double id_NFCe = 0;
    TStringList NFCe;  // the coupon's TX2 lines
    std::string chave_acesso;
    std::string situacao;
    std::string descricao_situacao;
    TTipoEnvioNFCe TipoEnvio = teNFCE;
};

struct TStatusNFCe {
    std::string Ambiente;
    std::string SitScan;
    std::string SitSefaz;
    int Modo = 0;  // 0 Normal, 1 FS-DA, 2 DPEC, 3 SCAN, 4 SVC-AN or EPEC, 5 SVC-RS
};

// The point-of-sale connection's database name and the database itself; the latter raises a
// clear error when the calling application has not provided it.
extern const char* const ConexaoPDV;
TDatabase& BancoPDV();

// What the builder needs of the point of sale's parameters row.
struct TParametrosTX2NFCe {
    std::string versaoNFCe;      // VERSAO_XML_NFCE
    std::string versaoNFe;       // VERSAO_XML
    std::string formaImpressao;  // FORMA_IMPRESSAO
    std::string impressora;      // NFCE_IMPRESSORA
};

struct TContextoTX2NFCe {
    TParametrosTX2NFCe parametros;
    // The caption of the screen's environment label; empty when it shows none.
    std::string ambiente;
    // The environment the manager service's NFC-e status gives (when the label is empty).
    std::function<std::string()> ambienteManager;
    // The screen's progress log.
    std::function<void(const std::string&, TColor)> log;
};

class TGeradorTX2NFCe {
public:
    explicit TGeradorTX2NFCe(TContextoTX2NFCe contexto) : ctx_(std::move(contexto)) {}

    // Builds the whole coupon text into cupom.NFCe (and cupom.chave_acesso). Payment codes 16 to
    // 19 before their validity end the build with EAbort after a red log line.
    void gerarTX2NFCe(TNFCe& cupom);

    void gerarItensTX2NFCe(TStringList& lista, double id_cupom);
    void gerarPagamentoTX2NFCe(TStringList& lista, double id_cupom);
    static void gerarEmailTX2NFCe(TStringList& lista, TTipoEnvioNFCe tipo, double id_cupom);

    // The coupon's EFD document model code (empty when none), company and order category.
    static std::string modeloDocumentoCupom(double id_cupom);
    static int empresaCupom(double id_cupom);
    static int categoriaPedidoCupom(double id_cupom);
    static std::string cnpjIntermediadorCategoria(int categoria);
    static std::string perfilIntermediadorCategoria(int categoria);
    // The card brand code of an operator's or administrator's name ("99" for none).
    static std::string bandeiraCartao(const std::string& nome);
    // The technical note's validity date asked on the point-of-sale connection; Null when the
    // version is not registered.
    static Variant dataVigenciaNotaTecnicaFD(const std::string& codigo, const std::string& modelo,
                                             const std::string& ambiente, double versao, double empresa);
    // 1 when an item of the coupon has ICMS situation 900.
    static bool existeCST900(double id_cupom);

private:
    std::string ambiente(bool perguntaManager) const;
    TContextoTX2NFCe ctx_;
};
