#pragma once
// TX2, the vendor's text form of a document: field lines written from query rows whose column
// aliases are the layout's field identifiers, the batch and single-send wrappers, and the
// storage of an NF-e's text. Shared by both e-document managers and every document kind.

#include <string>
#include <vector>

#include "platform/rtl/Classes.h"

class TDataSet;
struct TNFe;

// One "NAME=value" line per column of the current row, the last column (the row's key) never;
// Null columns are skipped; a value of several lines is flattened to one.
void escreverCamposTX2(TStringList& lista, TDataSet& consulta);
// The same for every row, each bracketed by "INCLUIRPARTE=" + grupo / "SALVARPARTE=" + grupo.
void escreverParteTX2(TStringList& lista, TDataSet& consulta, const std::string& grupo);

// The lines each followed by CR LF, the last one included.
std::string textoTX2(const TStringList& lista);

// "NumLote=" + number, "Formato=tx2", then each document's lines.
TStringList loteTX2(double numeroLote, const std::vector<const TStringList*>& documentos);
// The same for one document, closed by "ignorarmodo=true".
TStringList envioUnicoTX2(double numeroLote, const TStringList& documento);
// The transaction intermediary's part (NF-e and NFC-e): one row from DUAL with CNPJ_INTERMED and
// ID_PERFIL when ENVIOU_B25C is '1'.
extern const char* const Q_Parte_YB;

// The next batch number (kodru_nfe.sq_numero_lote).
double proximoLoteTX2();

// Stores the note's text in kodru_nfe.nota_fiscal.arquivo_tx2; a failing store is ignored.
void gravarTX2NFe(const TNFe& nota);

// The value of the first line named Nome (case ignored); false when there is none.
bool valorLinhaTX2(const TStringList& lista, const std::string& Nome, std::string& Valor);
// Removes every line named Nome (case ignored).
void removerLinhaTX2(TStringList& lista, const std::string& Nome);
