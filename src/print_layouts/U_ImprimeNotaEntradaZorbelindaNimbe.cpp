// The Zorbelinda and Nimbe forms (one layout, two sets of positions) and the form of their
// company 3, to which both send that company's invoices.

#include <memory>

#include "src/print_layouts/U_Impressao_Frame.h"
#include "src/print_layouts/U_Impressao_Nota_Entrada.h"

using namespace impressao;

namespace {

const char* const kValor = "m:###,###,##0.00;r10";
// Adds pos to kValor. The item tables use this variant and the footers use kValor.
const char* const kValorPos = "m:###,###,##0.00;r10;pos";
const char* const kMoeda = "m:###,###,##0.00";

// Everything that differs between the two clients, so that one routine serves both. Lines in
// Cabecalho and Rodape are absolute, while those in Item are 0 and take the line passed by the
// loop.
struct TCliente {
    int Linhas;
    int LinhaItens;  // the line before the first item
    std::vector<TPosicao> Cabecalho, Item, Rodape;
};

const TCliente kZorbelinda = {
    86,
    28,
    {{6, 113, "NOTA_ENTRADA", "m:000000;f:E"}, {14, 12, "DESCRICAO_NATUREZA_OPERACAO", "c40"},
     {14, 56, "CODIGO_NATUREZA_OPERACAO"}, {18, 12, "RAZAO_SOCIAL_FORNECEDOR"}, {18, 101, "CGC_FORNECEDOR", "doc"},
     {18, 140, "DATA_EMISSAO"}, {20, 12, "ENDERECO_FORNECEDOR"}, {20, 112, "CEP_FORNECEDOR"},
     {20, 140, "DATA_ENTRADA"}, {23, 12, "CIDADE_FORNECEDOR"}, {23, 65, "FONE_FORNECEDOR"},
     {23, 91, "UF_FORNECEDOR"}, {23, 98, "IE_FORNECEDOR"}},
    {{0, 12, "CODIGO_MATERIAL"}, {0, 22, "DESCRICAO", "c40"}, {0, 91, "UNIDADE_ENTRADA"},
     {0, 96, "QUANTIDADE_UND", "m:00#.###;pos"}, {0, 109, "VALOR_UNITARIO", kValorPos},
     {0, 133, "VALOR_TOTAL", kValorPos}, {0, 147, "ALIQUOTA_ICMS", "m:#0.0;pos"}},
    {{57, 23, "BASE_CALCULO_ICMS", kMoeda}, {57, 52, "VALOR_ICMS", kMoeda}, {57, 83, "\"0,00\""},
     {57, 111, "\"0,00\""}, {57, 141, "TOTAL_PRODUTOS", kValor}, {59, 23, "FRETE", kMoeda}, {59, 52, "\"0,00\""},
     {59, 83, "\"0,00\""}, {59, 111, "VALOR_IPI", kMoeda}, {59, 141, "VALOR_TOTAL", kValor},
     {63, 12, "RAZAO_SOCIAL_TRANSPORTADORA"}, {63, 93, "TIPO_FRETE"}, {63, 100, "PLACA_CAMINHAO", "f:C"},
     {63, 126, "CGC_TRANSPORTADORA", "doc"}, {65, 12, "ENDERECO_TRANSPORTADORA"}, {65, 85, "CIDADE_TRANSPORTADORA"},
     {65, 118, "UF_TRANSPORTADORA"}, {65, 124, "IE_TRANSPORTADORA"}, {68, 15, "QUANTIDADE_VOLUMES"},
     {68, 38, "ESPECIE_VOLUMES"}, {68, 120, "PESO_BRUTO", kValor}, {68, 141, "PESO_LIQUIDO", kValor}},
};

const TCliente kNimbe = {
    100,
    25,
    {{1, 127, "NOTA_ENTRADA", "m:000000;f:E"}, {11, 12, "DESCRICAO_NATUREZA_OPERACAO", "c40"},
     {11, 59, "CODIGO_NATUREZA_OPERACAO"}, {15, 12, "RAZAO_SOCIAL_FORNECEDOR"}, {15, 114, "CGC_FORNECEDOR", "doc"},
     {15, 149, "DATA_EMISSAO"}, {17, 12, "ENDERECO_FORNECEDOR"}, {17, 89, "BAIRRO_FORNECEDOR"},
     {17, 121, "CEP_FORNECEDOR"}, {17, 149, "DATA_ENTRADA"}, {20, 12, "CIDADE_FORNECEDOR"},
     {20, 66, "FONE_FORNECEDOR"}, {20, 98, "UF_FORNECEDOR"}, {20, 106, "IE_FORNECEDOR"}},
    {{0, 11, "CODIGO_MATERIAL"}, {0, 21, "DESCRICAO", "c40"}, {0, 99, "UNIDADE_ENTRADA"},
     {0, 109, "QUANTIDADE_UND", "m:00#.###;pos"}, {0, 124, "VALOR_UNITARIO", kValorPos},
     {0, 145, "VALOR_TOTAL", kValorPos}, {0, 157, "ALIQUOTA_ICMS", "m:#0.0;pos"}},
    {{58, 23, "BASE_CALCULO_ICMS", kMoeda}, {58, 52, "VALOR_ICMS", kMoeda}, {58, 83, "\"0,00\""},
     {58, 111, "\"0,00\""}, {58, 141, "TOTAL_PRODUTOS", kValor}, {61, 23, "FRETE", kMoeda}, {61, 52, "\"0,00\""},
     {61, 83, "\"0,00\""}, {61, 111, "VALOR_IPI", kMoeda}, {61, 141, "VALOR_TOTAL", kValor},
     {65, 12, "RAZAO_SOCIAL_TRANSPORTADORA"}, {65, 102, "TIPO_FRETE"}, {65, 107, "PLACA_CAMINHAO", "f:C"},
     {65, 133, "CGC_TRANSPORTADORA", "doc"}, {67, 12, "ENDERECO_TRANSPORTADORA"}, {67, 87, "CIDADE_TRANSPORTADORA"},
     {67, 128, "UF_TRANSPORTADORA"}, {67, 133, "IE_TRANSPORTADORA"}, {70, 15, "QUANTIDADE_VOLUMES"},
     {70, 28, "ESPECIE_VOLUMES"}, {70, 120, "PESO_BRUTO", kValor}, {70, 145, "PESO_LIQUIDO", kValor}},
};

const std::vector<TPosicao> kCabecalho3 = {
    {7, 116, "\"XX\""}, {5, 116, "NOTA_ENTRADA", "m:000000;f:E"}, {12, 6, "DESCRICAO_NATUREZA_OPERACAO", "c40"},
    {12, 1, "CODIGO_NATUREZA_OPERACAO"}, {15, 1, "RAZAO_SOCIAL_FORNECEDOR"}, {15, 96, "CGC_FORNECEDOR", "doc"},
    {15, 136, "DATA_EMISSAO"}, {17, 1, "ENDERECO_FORNECEDOR"}, {17, 112, "CEP_FORNECEDOR"},
    {17, 136, "DATA_ENTRADA"}, {19, 1, "CIDADE_FORNECEDOR"}, {19, 63, "FONE_FORNECEDOR"},
    {19, 89, "UF_FORNECEDOR"}, {19, 96, "IE_FORNECEDOR"},
};

// CODIGO_CLASSIFICACAO is printed only by this form, whose routine asks for it through the item
// options.
const std::vector<TPosicao> kItem3 = {
    {0, 1, "CODIGO_MATERIAL"}, {0, 11, "DESCRICAO", "c40"}, {0, 65, "CODIGO_CLASSIFICACAO"},
    {0, 70, "CODIGO_SITUACAO_TRIBUTARIA"}, {0, 77, "UNIDADE_ENTRADA"}, {0, 87, "QUANTIDADE_UND", "m:00#.###;pos"},
    {0, 97, "VALOR_UNITARIO", kValorPos}, {0, 119, "VALOR_TOTAL", kValorPos},
    {0, 131, "ALIQUOTA_ICMS", "m:#0.0;pos"},
};

const std::vector<TPosicao> kRodape3 = {
    {66, 19, "BASE_CALCULO_ICMS", kMoeda}, {66, 48, "VALOR_ICMS", kMoeda}, {66, 77, "\"0,00\""},
    {66, 104, "\"0,00\""}, {66, 133, "TOTAL_PRODUTOS", kValor}, {68, 19, "FRETE", kMoeda}, {68, 48, "\"0,00\""},
    {68, 77, "\"0,00\""}, {68, 104, "VALOR_IPI", kMoeda}, {68, 133, "VALOR_TOTAL", kValor},
    {71, 2, "RAZAO_SOCIAL_TRANSPORTADORA"}, {71, 85, "TIPO_FRETE"}, {71, 90, "PLACA_CAMINHAO", "f:C"},
    {71, 126, "CGC_TRANSPORTADORA", "doc"}, {73, 2, "ENDERECO_TRANSPORTADORA"}, {73, 90, "CIDADE_TRANSPORTADORA"},
    {73, 105, "UF_TRANSPORTADORA"}, {73, 126, "IE_TRANSPORTADORA"}, {75, 11, "QUANTIDADE_VOLUMES"},
    {75, 20, "ESPECIE_VOLUMES"}, {75, 106, "PESO_BRUTO", kValor}, {75, 133, "PESO_LIQUIDO", kValor},
};

// Settings common to the three forms, applied before Abrir by both callers. At eight lines per
// inch, 86 lines make 10.75 inches and 100 make 12.5. The rightmost position in the tables is
// column 157, so 160 columns hold them.
void Geometria(TRDprint& RD, int Linhas) {
    RD.FonteTamanhoPadrao = TFonteTamanho::S20cpp;
    RD.TamanhoQteColunas = 160;
    RD.TamanhoQteLinhas = Linhas;
    RD.TamanhoQteLPP = TLinhasPorPolegada::Oito;
    RD.UsaGerenciadorImpr = true;
}

// Prints the invoice in the layout P: header, items, observations, then footer, all on one page.
// The body rows are counted on the way and the count is checked before the footer is placed.
void ImprimeCliente(const TCliente& P, TComponent* Owner, TRDprint* RDprint, double Chave) {
    // The company decides the form before anything is opened here. AbortaSilencioso has to end the
    // routine: if control came back, the same invoice would go on to be printed in the layout P as
    // well.
    if (EmpresaDaNota(Chave, "", false) == 3) {
        ImprimeNotaEntradaEmpresa3(Owner, RDprint, Chave);
        AbortaSilencioso();
    }
    const std::string tag = "/*PRG#7873*/";
    TRDprint& rd = *RDprint;
    std::unique_ptr<TQuery, TComponentFree> cab(
        AbreConsultaNota(Owner, SqlCabecalho({tag, TContraparte::Fornecedor, false}), Chave));
    Geometria(rd, P.Linhas);
    rd.Abrir();
    if (cab->Eof()) return;
    ImprimeTabela(rd, cab.get(), P.Cabecalho);
    std::unique_ptr<TQuery, TComponentFree> itens(AbreConsultaNota(Owner, SqlItens({"/*PRG#7783*/"}), Chave));
    int linha = P.LinhaItens, corpo = 0;
    for (itens->First(); !itens->Eof(); itens->Next()) {
        ImprimeTabela(rd, itens.get(), P.Item, ++linha);
        ++corpo;
    }
    linha += 2;
    for (const auto& f : FatiasObservacao(cab->FieldByName("OBSERVACOES")->AsString(), 133, 3)) {
        rd.Imp(linha++, 22, f);
        // Observation lines share the space with the items and so count towards the same limit: 18
        // items leave room for two of them.
        ++corpo;
    }
    // The blank line is not counted. The limit keeps the body clear of the footer, whose position
    // is fixed.
    if (corpo > 20) RecusaExcesso(rd);
    ImprimeTabela(rd, cab.get(), P.Rodape);
    FechaPaginaUnica(rd, Chave, tag);
}

}  // namespace

void ImprimeNotaEntradaZorbelinda(TComponent* Owner, TRDprint* RDprint, double SequencialNotaEntrada) {
    ImprimeCliente(kZorbelinda, Owner, RDprint, SequencialNotaEntrada);
}

void ImprimeNotaEntradaNimbe(TComponent* Owner, TRDprint* RDprint, double SequencialNotaEntrada) {
    ImprimeCliente(kNimbe, Owner, RDprint, SequencialNotaEntrada);
}

// Reached from the two clients' routine when the invoice belongs to company 3, and callable
// directly. It does not check the company itself, so a direct caller has to choose the right
// invoice.
void ImprimeNotaEntradaEmpresa3(TComponent* Owner, TRDprint* RDprint, double SequencialNotaEntrada) {
    const double chave = SequencialNotaEntrada;
    const std::string tag = "/*PRG#7783*/";
    TRDprint& rd = *RDprint;
    std::unique_ptr<TQuery, TComponentFree> cab(
        AbreConsultaNota(Owner, SqlCabecalho({tag, TContraparte::Fornecedor, false}), chave));
    std::unique_ptr<TQuery, TComponentFree> tit(AbreConsultaNota(Owner, SqlTitulos(""), chave));
    Geometria(rd, 86);
    rd.Abrir();
    if (cab->Eof()) return;
    ImprimeTabela(rd, cab.get(), kCabecalho3);
    auto palavras = FatiasExtenso(cab->FieldByName("VALOR_TOTAL")->AsFloat(), 1);
    if (!palavras.empty()) rd.Imp(22, 58, palavras[0]);
    int n = 0;
    // The form has two title lines, 22 and 23; further titles are not printed. The order comes
    // from the titles query.
    for (tit->First(); !tit->Eof() && n < 2; tit->Next(), ++n) {
        ImprimePosicao(rd, tit.get(), {22 + n, 1, "NUMERO_TITULO"});
        ImprimePosicao(rd, tit.get(), {22 + n, 22, "VALOR", kValor});
        ImprimePosicao(rd, tit.get(), {22 + n, 40, "DATA_VENCIMENTO"});
    }
    tit->Close();
    TOpcoesItens oi;
    oi.Tag = tag;
    // Needed for the classification column of kItem3, and set before SqlItens builds the text.
    oi.CodigoClassificacao = true;
    std::unique_ptr<TQuery, TComponentFree> itens(AbreConsultaNota(Owner, SqlItens(oi), chave));
    int linha = 29, corpo = 0;
    for (itens->First(); !itens->Eof(); itens->Next()) {
        ImprimeTabela(rd, itens.get(), kItem3, ++linha);
        ++corpo;
    }
    ++linha;
    for (const auto& f : FatiasObservacao(cab->FieldByName("OBSERVACOES")->AsString(), 80, 3)) {
        rd.Imp(linha++, 11, f);
        ++corpo;
    }
    if (corpo > 20) RecusaExcesso(rd);
    ImprimeTabela(rd, cab.get(), kRodape3);
    FechaPaginaUnica(rd, chave, tag);
}
