#pragma once
// The TX2 text of one CT-e (model 57) built from the CT-e's rows: the main record between
// "incluirCTe" and "salvarCTe", then each group as its own record ("incluir"/"salvar" + group),
// and the batch header that precedes the documents of a batch. Both e-document managers build
// their CT-e through this one builder.

#include <functional>
#include <string>

#include "platform/rtl/Classes.h"
#include "platform/ui/Types.h"

class TQuery;

struct TCTe {
    int id_cte = 0;
    TStringList CTe;  // the document's TX2 lines
    std::string chave_acesso;
    std::string descricaoFormaEmissao;
    std::string situacao;
    std::string descricao_situacao;
};

struct TContextoTX2CTe {
    // The progress log of the calling screen (blank billing e-mails).
    std::function<void(const std::string&, TColor)> log;
    // The manager service takes the "emaildestinatario=" directive; the in-process component not.
    bool emailDestinatario = true;
};

class TGeradorTX2CTe {
public:
    explicit TGeradorTX2CTe(TContextoTX2CTe contexto = {}) : ctx_(std::move(contexto)) {}

    // Fills cte.CTe and cte.chave_acesso and stores the text; raises when the key is missing.
    void gerarTX2CTe(TCTe& cte);
    // The next batch number; for a company whose versao_cte_modal (trimmed) is not "4.00" it also
    // appends the batch header to lista.
    static double gerarLoteEnvioCTe(TStringList& lista, int codigo_empresa);
    static void gravarTX2CTe(const TCTe& cte);

    // The main record's query, opened for one CT-e (the data checks read it too).
    static TQuery* abrirTagsCTe(int id_cte, const std::string& hashCSRT);
    // The vehicle groups' query, opened for one CT-e.
    static TQuery* abrirVeiculosCTe(int id_cte);

    void gerarDocumentosCTe(TCTe& cte);
    void gerarComponentesCTe(TCTe& cte);
    void gerarCargaCTe(TCTe& cte);
    void gerarSeguroCTe(TCTe& cte);
    void gerarDocumentoAnteriorCTe(TCTe& cte);
    void gerarMultimodalCTe(TCTe& cte);
    void gerarComplementoCTe(TCTe& cte);
    void gerarComponentesComplementoCTe(TCTe& cte, int id_cte_complemento);
    void gerarValePedagioCTe(TCTe& cte);
    void gerarVeiculosCTe(TCTe& cte);
    void gerarMotoristasCTe(TCTe& cte);
    void gerarEmailDestinatarioCTe(TCTe& cte);

private:
    TContextoTX2CTe ctx_;
};
