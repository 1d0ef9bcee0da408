#pragma once
// U_SAT: the CF-e SAT client. A point-of-sale coupon becomes a CF-e through the SAT device,
// driven by the vendor's manager service at the point of sale (address and port of the PDV's
// SAT settings). TSAT holds one coupon's SAT settings and the fields of the last reply; both
// e-document managers create one per operation.
//
// Requests carry the service's "ManagerAPIWeb" cookie with the point of sale's e-document
// settings; its values are percent-encoded (a "&" or ";" in the password keeps the cookie whole)
// and it is never logged.

#include <string>

#include "platform/rtl/SysUtils.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_eDocTX2NFCe.h"

class TDataSet;

// Downloads an http(s) address into the file; false (and no file) on any failure.
bool BaixaArquivoURL(const std::string& url, const std::string& arquivo);
class TRichEdit;

// The SAT has no record of the consulted coupon.
class TRegistroNaoEncontrado : public Exception {
public:
    using Exception::Exception;
};

// The holder of the SAT's text helpers (the form was never shown).
struct TF_SAT {
    // Plain letters: á à â ã -> a ... Ç -> C, "º" and "ª" -> "."; other characters stay.
    static std::string ReplaceCaracteres(const std::string& texto);
};

class TSAT {
public:
    // For a coupon: reads its SAT settings (through the point-of-sale connection with tcDBE, the
    // main one with tcBDE) and checks them.
    TSAT(double id_cupom, TTipoConexao tipoConexao);
    // For a point of sale alone: only the address and port are checked.
    explicit TSAT(double sequencialPDV);

    TRetornoManager enviarCFESat(int vExisteCST900, TNFCe& rCFe, TDataSet* q_Parametros, TRichEdit* mmFita);
    TRetornoManager ConsultarCFeSAT();
    TRetornoManager CancelarCFESAT(const std::string& Chave_Acesso, const std::string& justificativa);
    void GerarTX2Sat(int vExisteCST900, TNFCe& rCFe, TDataSet* q_Parametros, TRichEdit* mmFita);
    std::string ImprimirCFE(const std::string& chaveAcesso);

    const std::string& descricao() const { return FDescricao; }
    const std::string& chave() const { return FChave; }
    const std::string& numeroCupom() const { return FNumeroCupom; }
    const std::string& protocolo() const { return FProtocolo; }
    const std::string& delimitador() const { return FDelimitador; }
    const std::string& Stat() const { return FStat; }
    const std::string& NomeImpressora() const { return FNomeImpressora; }
    const std::string& Serie() const { return FSerie; }
    const std::string& DataEmissao() const { return FDataEmissao; }

    // The reply readers (the separator must be in the reply).
    void LeRetornoEnvioSat(const std::string& retorno);
    void LeRetornoCancelamentoSat(const std::string& retorno);
    void LeRetornoConsultaSat(const std::string& retorno);
    // A service exception: the reply without its first two fields, after a blank.
    void VerificaExcecaoSat(const std::string& retorno) const;

private:
    std::string Get(const std::string& caminho) const;
    // The whole text percent-encoded as the body.
    std::string Post(const std::string& caminho, const std::string& texto) const;
    std::string Envia(bool get, const std::string& caminho, const std::string& texto) const;
    void LeCredenciais(int empresa, TTipoConexao tipo);
    void GravaTX2Cupom(const std::string& tx2);
    void AtualizaCupom(const TRetornoManager& r);

    TTipoConexao FTipoConexao = tcDBE;
    std::string FPortaSat, FIpSat, FSerie;
    double FSequencialPDV = 0;
    std::string FIdCupom;
    std::string FDelimitador, FDescricao, FChave, FNumeroCupom, FProtocolo, FStat, FNumeroCupomConsulta;
    std::string FNomeImpressora, FFormaImpressao, FDataEmissao, FHoraEmissao;
    std::string cookie_;
};
