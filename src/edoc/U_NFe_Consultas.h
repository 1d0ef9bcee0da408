#pragma once
// The queries of the pipe-layout NF-e text, one set per kind of note: their column aliases are
// the layout's field names, and every value comes formatted as the text takes it (a single blank
// when empty, dates "YYYY-MM-DD", amounts with a period and two decimals, quantities four).

#include <string>

struct TConsultasNFe {
    std::string encontradas;    // first pass: NOTA, SERIE, DESTINATARIO of :CHAVE
    std::string cabecalho;      // the notes of key list 1
    std::string itens;          // :SEQUENCIAL_NOTA
    std::string referenciadas;  // :SEQUENCIAL_NOTA; empty when the kind has none
    std::string tabelaTexto, chaveTexto;
};

// Refused (Exception) for a kind the layout does not know.
const TConsultasNFe& ConsultasDoTipo(const std::string& tpnf);

// Q_infCpl: the complement lines (OBSERVACAO) of a note; :SEQUENCIAL_NOTA, :CODIGO_EMPRESA, :TPNF.
extern const char* const kSqlInfCplNFe;
// Q_Titulo (kinds F and A): the note's receivable titles; :SEQUENCIAL_NOTA, :NFAT.
extern const char* const kSqlTituloNFe;
// Q_TotalNFP and Q_NPR (kind FE): the producer's notes of the cattle purchase.
extern const char* const kSqlTotalNFP;  // :SEQUENCIAL_NOTA, :ID_PROPRIEDADE_RURAL, :ID_ORDEM_COMPRA_GADO
extern const char* const kSqlNPR;       // :ID_ACERTO
