#pragma once
// The inbound-invoice item record (KODRU_MAT.ITEM_ENTRADA as the invoice editor's
// Q_Item_Entrada reads and writes it): the query with the columns it adds, the update object's
// statements, and the values a new row receives.
//
// Both statements turn NULL into 0 for the amounts and flags the lines are summed and costed
// by, NULL into 9 for MOTREDADREM, mirror ICMS and IPI into ALIQUOTA_ICMS_NFE and
// ALIQUOTA_IPI_NFE as they stand, and write the liberation marks from their copies ending in 1.
// The insert also writes OPERACAO_ST_DIEF, so a code set before the first save is kept.

#include <string>
#include <vector>

#include "platform/data/DBTables.h"

// The 190 columns every write gives (the insert adds the key, the invoice and
// SEQUENCIAL_MATERIAL).
const std::vector<std::string>& ColunasGravadasItemEntrada();
std::string SQLConsultaItemEntrada();
std::string SQLInsertItemEntrada();
std::string SQLUpdateItemEntrada();
std::string SQLDeleteItemEntrada();
void ConfiguraUpdItemEntrada(TUpdateSQL& Upd);

// What a new row of the invoice's item dataset gets before the editor shows it: the key from
// kodru_mat.sq_item_entrada, the invoice, the category's credits, the zeros and defaults, and
// the CFOP and ICMS situation of the invoice's last line. True when a CFOP was copied (the
// caller then runs the CFOP field's exit).
struct TNovoItem {
    double sequencialNota = 0;
    double categoria = 0;
    bool paraguai = false;     // CODIGO_PAIS_EMPRESA 5860
    bool paisBrasil = true;    // the invoice's country is 55
    bool importacao = false;   // the category's importacao
};
bool NovoItemEntrada(TDataSet& Item, const TNovoItem& N);
