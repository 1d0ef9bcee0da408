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
// The same rows for the closing's walk: the columns its rules, the cost and the row's update read,
// not the descriptions, the average cost or the ledger's amounts that only the screens show; each
// column read as 0 when empty comes also as stored, under its name ending in _G, and the row's
// stock quantity (QuantidadeConvertidaLinha of its stored material, quantity and unit) as
// QUANTIDADE_CONVERTIDA_G. Without ItensNoLivro (no item of the invoice is in the books: none
// carries ID_ITEM_NOTA) the ledger's lines, which no row could meet, are not joined: the scan of
// every stored line of the books they cost is left out.
std::string SQLConsultaItemEntradaFechamento(bool ItensNoLivro = true);
std::string SQLInsertItemEntrada();
std::string SQLUpdateItemEntrada();
std::string SQLDeleteItemEntrada();
void ConfiguraUpdItemEntrada(TUpdateSQL& Upd);
// The update of only the given columns (of ColunasGravadasItemEntrada, written as the full
// update writes them), in the order of that list.
std::string SQLUpdateItemEntrada(const std::vector<std::string>& Colunas);
// The columns to which the full update of the item dataset's current row would write a value
// other than the one read (the row's old values), and those the query does not read as stored
// (read as 0 when empty) unless it reads them so too (the closing's walk: under the name ending
// in _G); the others the full update writes as they are. The fields are found
// once, for the dataset as it is open. The names are those of ColunasGravadasItemEntrada (the
// same two lists are the same addresses).
// Acompanha: made before any row is edited, it hears every value set on the fields (their
// OnChange, the former handler still run, and given back with the object) and compares only the
// columns whose field was set since NovaLinha; a column written as it was read is written so
// only while nothing sets its field.
class TColunasAlteradasItem {
public:
    explicit TColunasAlteradasItem(TDataSet& Item, bool Acompanha = false);
    ~TColunasAlteradasItem();
    TColunasAlteradasItem(const TColunasAlteradasItem&) = delete;
    TColunasAlteradasItem& operator=(const TColunasAlteradasItem&) = delete;
    std::vector<const std::string*> DaLinha() const;
    // The next row: no field set yet.
    void NovaLinha();
    TDataSet* Item() const { return item_; }

private:
    struct Coluna {
        const std::string* nome;
        TField* coluna;  // the column as read
        TField* campo;   // the field the update takes the value from
        char nulo;       // what an empty value is written as: '0', '9' or itself (' ')
        int marca = -1;  // while heard: its place in marcas_ (set since NovaLinha)
    };
    TDataSet* item_;
    std::vector<Coluna> colunas_;
    std::vector<char> marcas_;
    std::vector<std::pair<TField*, TFieldNotifyEvent>> anteriores_;
};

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
