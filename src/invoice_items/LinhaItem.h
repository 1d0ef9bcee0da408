#pragma once
// The routines an item row needs when it is posted, over the row and its invoice header alone:
// the DIFAL, the average unit cost, the tax situation engine's loading, the CIAP parcel check, the
// asset rows and the aggregate asset. The item editor calls them on its row; the invoice editor's
// closing calls them on each item it posts without building the editor, with the state taken from
// that item.

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/data/DB.h"
#include "src/invoice_items/ImpostosItem.h"
#include "src/invoice_items/SituacaoTributaria.h"

// The fields of an item row and its header found by name, kept while neither dataset is opened
// again (the closing keeps the item's for its whole walk, the header's for one post); used only
// with the two datasets it was made for.
struct TCamposLinha {
    TCamposLinha(TDataSet* Item, TDataSet* Cabecalho) : item(Item), cabecalho(Cabecalho) {}
    TDataSet* item;
    TDataSet* cabecalho;
    // Looked up by the name as written, without a copy of it. The names of a row's columns differ
    // in their length or in their first or last letters: these make the hash (names alike in all
    // of them are told apart by the comparison that follows it), not every letter of the name.
    struct THashNome {
        using is_transparent = void;
        std::size_t operator()(std::string_view Nome) const {
            std::uint64_t inicio = 0, fim = 0;
            if (Nome.size() >= 8) {
                // (each end read as one word: the walk asks a hundred names per item)
                std::memcpy(&inicio, Nome.data(), 8);
                std::memcpy(&fim, Nome.data() + Nome.size() - 8, 8);
            } else {
                for (char c : Nome) inicio = inicio << 8 | static_cast<unsigned char>(c);
                fim = inicio;
            }
            return static_cast<std::size_t>((inicio * 0x9E3779B97F4A7C15ull) ^ ((fim + Nome.size()) * 0xC2B2AE3D27D4EB4Full));
        }
    };
    // What a name found, and on which of the header's rows (the item's are kept for good).
    struct TAchado {
        TField* campo = nullptr;
        unsigned linha = 0;
    };
    using TAchados = std::unordered_map<std::string, TAchado, THashNome, std::equal_to<>>;
    TAchados doItem, doCabecalho;
    // The header's fields are found again for each row, for its post may open the header again:
    // the names stay, and a field found for an earlier row is never used, only found again.
    unsigned linhaCabecalho = 0;
    void EsqueceCabecalho() { ++linhaCabecalho; }
    // The item's fields the tax situation engine reads and writes, in its own order (found on
    // its first run over the walk).
    std::vector<TField*> doMotor;
};

// An item row (Null read as 0 or "") and the invoice header it belongs to.
class TLinhaItem {
public:
    TLinhaItem(TDataSet* Item, TDataSet* Cabecalho, TCamposLinha* Campos = nullptr)
        : item_(Item), cabecalho_(Cabecalho),
          campos_(Campos && Campos->item == Item && Campos->cabecalho == Cabecalho ? Campos : nullptr) {}
    TDataSet* Item() const { return item_; }
    TDataSet* CabecalhoLido() const { return cabecalho_; }
    TCamposLinha* Campos() const { return campos_; }
    TField* Campo(std::string_view Nome) const;
    double N(std::string_view Nome) const;
    std::string T(std::string_view Nome) const;
    // Writes only while the row is in edit or insert, and only a value that differs.
    void Define(std::string_view Nome, const Variant& Valor) const;
    Variant Cabecalho(std::string_view Nome) const;
    double NC(std::string_view Nome) const;
    bool Editando() const;
    char Situacao() const;  // first letter of the header's SITUACAO, ' ' when empty
    bool NotaAberta() const;

private:
    TDataSet* item_;
    TDataSet* cabecalho_;
    TCamposLinha* campos_;
};

// BuscaValor of a catalogue (categories, operations) with no condition, read once per key
// while a TLeituraUnicaNota lives (the closing's walk).
Variant BuscaNoPasseio(const char* Tabela, const char* Coluna, const char* CampoChave, const Variant& Valor);

// CamposCatalogo of a catalogue the walk never writes (tax situations, entry categories, the
// settings), asked again from the same place: while a TLeituraUnicaNota lives each key's columns
// are taken once from it and kept by the caller's names and the key, for the whole walk.
std::vector<Variant> CamposNoPasseio(const char* Tabela, const char* ColunaChave, const Variant& Chave,
                                     std::initializer_list<std::string_view> Colunas);

// While one lives on this thread (the closing's walk over one invoice's items), what every item
// of the invoice asks alike is read once per question: the links of the invoice's chain of
// complements, whether its ICMS base is looked up, the DIFAL form and figures for the same
// inputs, the classifications with a DIFAL exception, and the stock quantities and stock rows of
// its stored items (a row the walk read as stored carries its own quantity). Esquece
// drops what was read of the invoice and its lines (the walk calls it whenever it writes the
// header or a line's totals); what its stored items' materials, units and warehouses give stays
// for the whole walk.
class TLeituraUnicaNota {
public:
    TLeituraUnicaNota();
    ~TLeituraUnicaNota();
    TLeituraUnicaNota(const TLeituraUnicaNota&) = delete;
    TLeituraUnicaNota& operator=(const TLeituraUnicaNota&) = delete;
    static void Esquece();

private:
    bool primeira_;
};

// The database's ROUND of VR to casasDecimais places.
double RedondaBanco(double VR, int casasDecimais);

// The stock package's conversion of Quantidade of Material in Unidade to the stock unit (0 when
// it gives none). While a TLeituraUnicaNota lives, the conversions of every stored item of
// invoice Nota come in one statement; inputs no stored item has are converted by themselves.
double QuantidadeConvertidaLinha(double Nota, const Variant& Material, const Variant& Quantidade, const Variant& Unidade);
// The same for item row Item of invoice Nota: a row of the closing's walk whose material, quantity
// and unit are as it was read with carries it (QUANTIDADE_CONVERTIDA_G); any other is converted
// as above.
double QuantidadeConvertidaDaLinha(double Nota, TDataSet& Item);
// The warehouse's name and the stock row's flag of Material in Almoxarifado of Empresa, while a
// TLeituraUnicaNota lives and exactly one stock row gives them for a stored item of invoice Nota
// (the stock rows of all its items come in one statement); none otherwise.
std::optional<std::pair<Variant, Variant>> EstoqueUnicoNaNota(double Nota, double Empresa, double Material, double Almoxarifado);

// The row's DIFAL form: its own under a customer-return report, else by the rules.
std::string FormaDifalLinha(const TLinhaItem& L, double SolicitaBoletim);
// FORMA_CALCULO_DIFAL, then the rate-difference value and base (CalculaDifalItem; with Bruto, the
// first-generation import's AtualizaDifalItem, which also costs a monophasic line).
// SolicitaBoletim is the invoice editor's solicita_boletim_ocorrencia.
void CalculaDifalLinha(const TLinhaItem& L, double SolicitaBoletim, bool Monofasico, bool Bruto = false);
// AtualizaDifal: the DIFAL of an open invoice's line whose material, NCM, CFOP and CST are given.
void AtualizaDifalLinha(const TLinhaItem& L, double SolicitaBoletim, bool Monofasico);

// Valor_Unitario: the header's totals copied to the row, the DIFAL, and VALOR_UNITARIO from the
// chain of complementary invoices. Unset when the row is not in edit or insert.
std::optional<double> CustoMedioUnitarioLinha(const TLinhaItem& L, double SolicitaBoletim, bool Monofasico, bool Bruto);

// The entry category's fixed-asset mode.
struct TModoPatrimonio {
    int controle_patrimonial = 0;
    std::string operacao;  // "A", "T", "R" or empty
    bool AT() const { return controle_patrimonial == 1 && (operacao == "A" || operacao == "T"); }
};
TModoPatrimonio ModoPatrimonioCategoria(const Variant& Categoria);

// validaSomaParcelaCIAPBem over the stored parcels of the row; shows its message and answers
// false when they are missing or do not add up. ValidaBaseCiap is set by every run.
bool ValidaSomaParcelaCIAPLinha(const TLinhaItem& L, const TModoPatrimonio& Modo, bool& ValidaBaseCiap);
// atualizaDadosBemPatrimonio: the asset of the row's CODIGO_BEM_INICIAL takes the row's data;
// nothing is read or written for a row without one.
void AtualizaBemPatrimonioLinha(const TLinhaItem& L);
// The aggregate asset's description and id (DBEdit35Exit).
void AgregadoLinha(const TLinhaItem& L);
// Base_Depreciacao_Bem: the depreciation base of a fixed-asset line follows its unit cost.
void BaseDepreciacaoLinha(const TLinhaItem& L, const TModoPatrimonio& Modo, bool Mudou);

// The monophasic ICMS of the row (CalculaICMSMonofasico) with the liberation marks given; false
// when the row is not in edit, not monophasic or without material.
bool CalculaIcmsMonofasicoLinha(const TLinhaItem& L, const TLiberacoesMonofasico& Caixas);
// The monophasic columns of the row, read and written back.
TMonofasico LeMonofasicoLinha(const TLinhaItem& L);
void GravaMonofasicoLinha(const TLinhaItem& L, const TMonofasico& M);
// The taxable quantity of the row's material for the monophasic ICMS.
double QuantidadeUnidadeTributavelLinha(const TLinhaItem& L, double Material);
// The liberation marks of the row's columns.
TLiberacoesMonofasico LiberacoesLinha(const TLinhaItem& L);

// What the engine calls back while it runs; any may be empty.
struct TGanchosLinha {
    std::function<void()> atualizaDifal, calculaMonofasico;
    std::function<void(int, int, int, int, int)> atualizaDeducoesCusto;
};
// BuscaBaseICMS: false for an import or complement invoice, whose ICMS base stays as it came.
bool BuscaBaseICMSNota(double Nota);
// The answer for the invoice of Cabecalho, a stored header read with its category's IMPORTACAO
// and NOTA_COMPLEMENTO (as CATEGORIA_NOTA_COMPLEMENTO; both Null without a category): while a
// TLeituraUnicaNota lives BuscaBaseICMSNota of that invoice takes it instead of its statement,
// until the walk forgets what it read of the invoice (Esquece).
void BuscaBaseICMSDoCabecalho(TDataSet* Cabecalho);
// The DIFAL form of the invoice's supplier from a stored header read with the supplier's row
// (FORNECEDOR_CADASTRADO, its key; FORMA_DIFAL_FORNECEDOR, its form as stored): while a
// TLeituraUnicaNota lives the form the DIFAL asks of that supplier comes from it.
void FormaDifalFornecedorDoCabecalho(TDataSet* Cabecalho);
// The invoice's stored lines other than the row, for its tax situation. While a TLeituraUnicaNota
// lives the invoice's lines are counted once, with how many carry a discount or expenses and
// which has the greatest total; when no other line carries either, their sums are 0 without a
// statement per row. The walk forgets them (Esquece) before it writes a line whose total,
// discount or expenses change, or a line it left unwritten before.
TRateioNota OutrasLinhasNota(const TLinhaItem& L);
// verifica_situacao over the row: loads the situations, the header, the category and the other
// lines, runs the engine with M and writes the row back. False when it did nothing.
// DescontoCabecalhoHabilitado is the header discount edit's state.
bool VerificaSituacaoLinha(const TLinhaItem& L, const TFlagsSituacao& F, TEstadoMotor& M, TControlesMotor& C,
                           const TGanchosLinha& G, bool DescontoCabecalhoHabilitado);
// The engine's state for a row the editor has not loaded: as the editor's opening would load it
// for this row (its own rate and situations, the invoice's automatic mode and CT-e DIFAL).
TEstadoMotor EstadoMotorLinha(const TLinhaItem& L);

// The checks and computations the invoice editor's item check runs on a row posted without the
// item editor (the closing): the CIAP parcels, the asset rows, the unit cost, the depreciation
// base, the engine with the row's own state, and the aggregate asset.
struct TPostagemLinha {
    double solicitaBoletim = 0;
    bool descontoCabecalhoHabilitado = false;
    TModoPatrimonio modo;
    // The unit cost the walk gave the row just before posting it, nothing of the row changed
    // since: computing it again from what it wrote gives the same and writes nothing.
    std::optional<double> custoDoPasso;
    TCamposLinha* campos = nullptr;  // the row's fields, while it is posted
};
bool ValidaCiapEBensLinha(const TLinhaItem& L, const TPostagemLinha& P);
void CustoESituacaoLinha(const TLinhaItem& L, const TPostagemLinha& P);
