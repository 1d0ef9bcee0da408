#pragma once
// What the item editor's sub-forms share: reading and writing the item row and the invoice
// header, small queries on the main connection, the two ways the item is stored while a
// sub-form works (the save step and the store without events), and the copy of an item's asset,
// place, unit and CIAP rows that a "No" on closing puts back.

#include <string>
#include <vector>

#include "platform/data/DBTables.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Types.h"

class TF_Nota_Entrada_Detalhe_Item_Novo;

namespace vs::itens {

double Num(const Variant& v);  // Null as 0
// The first column of the first row, or Null.
Variant Valor(const std::string& Sql, const vs::data::Params& Params = {});
// The rows of a statement.
std::vector<std::vector<Variant>> Linhas(const std::string& Sql, const vs::data::Params& Params = {});
void Executa(const std::string& Sql, const vs::data::Params& Params = {});
// Focus where the control can take it (a hidden page's field cannot).
void Foca(TWinControl* Controle);
// A warning or error box followed by the silent abort.
[[noreturn]] void Recusa(const std::string& Mensagem, TMsgDlgType Tipo = mtWarning);

class TAbaItem : public TComponent {
public:
    explicit TAbaItem(TF_Nota_Entrada_Detalhe_Item_Novo& Editor);
    TF_Nota_Entrada_Detalhe_Item_Novo& F;

    TDataSet* Item() const;
    TDataSet* Cabecalho() const;
    double N(const std::string& Coluna) const;  // item, Null as 0
    std::string T(const std::string& Coluna) const;
    bool Nulo(const std::string& Coluna) const;
    void Define(const std::string& Coluna, const Variant& V);
    double NC(const std::string& Coluna) const;  // header
    std::string TC(const std::string& Coluna) const;
    bool Editando() const;  // the item in edit or insert
    double Chave() const { return N("SEQUENCIAL_ITEM_ENTRADA"); }

    // The item stored with the invoice editor's checks parked; back in edit afterwards.
    void PassoGravaItem();
    // The item row written at once without its before- and after-post handlers.
    void GravaItemSemEventos();
};

// The asset, place, unit and CIAP rows of one item as they were when the editor was shown.
class TCopiaBensItem {
public:
    void Guarda(double SequencialItem);
    // Puts the rows back (those written since are removed) in one transaction.
    void Restaura();
    bool Guardada() const { return guardada_; }

private:
    struct Tabela {
        std::string nome;
        std::vector<std::string> colunas;
        std::vector<std::vector<Variant>> linhas;
    };
    double item_ = 0;
    bool guardada_ = false;
    std::vector<Tabela> tabelas_;
};

}  // namespace vs::itens
