#pragma once
// The TX2 text of one outbound NF-e (model 55) built from the note's rows: header, billing,
// authorised parties, items and payments, with the build's refusals (entry category, series of
// an individual issuer). Both e-document managers build their NF-e through this one builder.

#include <functional>
#include <string>

#include "platform/rtl/Classes.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Variant.h"
#include "platform/ui/Types.h"

struct TNFe;

struct TContextoTX2NFe {
    // The environment letter the screen shows ("P", "H"); empty when it shows none.
    std::string ambiente;
    // The user's e-document printer for the directive line; empty for none.
    std::string impressoraEdoc;
    // The progress log of the calling screen.
    std::function<void(const std::string&, TColor)> log;
    // The environment as the manager service's NFC-e status gives it (payments, when the screen
    // shows none).
    std::function<std::string()> ambienteManager;
    // The note back to typing (the payment refusal).
    std::function<void(int id_nota)> voltarDigitacao;
    // The in-process components' text: a document referred to twice is written once, the presumed
    // credit only when the company sends it, the RCDC observation, the acquirer's state.
    bool componente = false;
};

class TGeradorTX2NFe {
public:
    explicit TGeradorTX2NFe(TContextoTX2NFe contexto) : ctx_(std::move(contexto)) {}

    // Builds nota.NFe and nota.chave_acesso and stores the text. False on the payment refusal
    // (logged in red, the note back to typing, nothing stored); the other refusals raise.
    bool gerarTX2NFe(TNFe& nota);

    static void validarCategoriaNotaEntrada(int tpNF, int id_nota, const std::function<void(const std::string&, TColor)>& log);
    static void validarSerieEmitentePessoaFisica(int serie, bool pessoaFisica);
    // The database's carrier rule; "Problemas na Validação" + CR + its message.
    static void validarRegraTransportadora(int id_nota);
    // "SELECT kodru_pdv.datavigencianotatecnica(...)" on the given connection: Null when not registered.
    static Variant dataVigenciaNotaTecnica(const std::string& codigo, const std::string& modelo,
                                           const std::string& ambiente, double versao, double empresa,
                                           const char* banco = "Data_Base");
    // True when the version's validity date exists and the database clock has reached it.
    static bool notaTecnicaAplica(const std::string& codigo, const std::string& modelo, const std::string& ambiente,
                                  double versao, double empresa);
    // The intermediary's CNPJ and profile of the note's sales category; empty when none.
    static std::string cnpjIntermediadorNota(int id_nota);
    static std::string perfilIntermediadorNota(int id_nota);
    // Standard Base64 of the SHA-1 digest of CSRT + access key, as the layout asks of hashCSRT.
    static std::string hashCSRT(const std::string& csrt, const std::string& chave);
    // The note's invoice addresses: the recipient's and the carrier's, each joined by ",", and
    // the document number.
    static void buscarEmailsNFe(int id_nota, std::string& dest, std::string& numero, std::string& transp);
    // The e-mail directive lines (recipient's and carrier's invoice addresses) before "SALVAR".
    static void gerarEmailTX2NFe(TNFe& nota);

private:
    bool gerarPagamentoTX2(TNFe& nota, int empresa, const std::string& modelo, int tipoDocumento);
    void gerarItensTX2NFe(TNFe& nota, int empresa, const std::string& modelo, const std::string& ambiente);
    void gerarReferencias(TStringList& lista, const Variant& id_nota);
    // The item's parts, in the order the item block takes them.
    void gerarDeclaracaoImportacao(TStringList& lista, const Variant& id_item_nota, bool nt2023);
    void gerarAdicoesDI(TStringList& lista, const Variant& id_item_nota);
    void gerarParteCreditoPresumido(TStringList& lista, const Variant& id_item_nota);
    void gerarExportacaoItem(TStringList& lista, const Variant& id_item_nota);
    void gerarExportacaoIndireta(TStringList& lista, const Variant& id_item_nota);
    void gerarOrigemCombustivel(TStringList& lista, const Variant& id_item_nota);
    TContextoTX2NFe ctx_;
    // The company's layout is 3.10 (its version begins with "3").
    bool v3_ = false;
};
