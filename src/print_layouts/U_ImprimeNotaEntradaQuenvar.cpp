// Quenvar's one-page forms: the general form (with the amount in words and the plant
// dispatch of companies 4 and 5) and the forms of its two plants.

#include <memory>

#include "platform/rtl/SysUtils.h"
#include "src/print_layouts/U_Impressao_Frame.h"
#include "src/print_layouts/U_Impressao_Nota_Entrada.h"

using namespace impressao;

namespace {

// The general form first asks the dispatch whether the invoice belongs to a plant; if so, the
// plant form is printed and the run ends there. Both plant forms go through ImprimePlanta, driven
// by a TPlanta constant, while the general form has its own routine because it also prints the
// amount in words. The routines follow the same order: header, titles, items, observations, a
// check of the body length, then the footer and the closing call. The length check counts items
// and observation lines together.
const char* const kValor = "m:###,###,##0.00;r10";
const char* const kValorPos = "m:###,###,##0.00;r10;pos";
const char* const kMoeda = "m:###,###,##0.00";

const std::vector<TPosicao> kCabecalhoGeral = {
    {4, 117, "NOTA_ENTRADA", "m:000000;f:E"},
    {6, 116, "\"XX\""},
    {12, 1, "DESCRICAO_NATUREZA_OPERACAO", "c40"},
    {12, 51, "CODIGO_NATUREZA_OPERACAO"},
    {16, 1, "RAZAO_SOCIAL_FORNECEDOR"},
    {16, 96, "CGC_FORNECEDOR", "doc"},
    {16, 140, "DATA_EMISSAO"},
    {19, 1, "ENDERECO_FORNECEDOR"},
    {19, 112, "CEP_FORNECEDOR"},
    {19, 140, "DATA_ENTRADA"},
    {21, 1, "CIDADE_FORNECEDOR"},
    {21, 61, "FONE_FORNECEDOR"},
    {21, 89, "UF_FORNECEDOR"},
    {21, 96, "IE_FORNECEDOR"},
    {21, 140, "HORA_ENTRADA"},
};

// Row 0 stands for the line passed by the caller, as in the other item tables here.
const std::vector<TPosicao> kItemGeral = {
    {0, 1, "CODIGO_MATERIAL"},
    {0, 11, "DESCRICAO", "c40"},
    {0, 84, "UNIDADE_ENTRADA"},
    {0, 97, "QUANTIDADE_UND", "m:00#.###;pos"},
    {0, 113, "VALOR_UNITARIO", kValorPos},
    {0, 135, "VALOR_TOTAL", kValorPos},
    {0, 149, "ALIQUOTA_ICMS", "m:#0.0;pos"},
};

const std::vector<TPosicao> kRodapeGeral = {
    {56, 19, "BASE_CALCULO_ICMS", kMoeda},
    {56, 50, "VALOR_ICMS", kMoeda},
    {56, 85, "\"0,00\""},
    {56, 115, "\"0,00\""},
    {56, 145, "TOTAL_PRODUTOS", kValor},
    {59, 19, "FRETE", kMoeda},
    {59, 50, "\"0,00\""},
    {59, 85, "\"0,00\""},
    {59, 115, "VALOR_IPI", kMoeda},
    {59, 145, "VALOR_TOTAL", kValor},
    {63, 2, "RAZAO_SOCIAL_TRANSPORTADORA"},
    {63, 95, "TIPO_FRETE"},
    {63, 100, "PLACA_CAMINHAO", "f:C"},
    {63, 126, "CGC_TRANSPORTADORA", "doc"},
    {65, 2, "ENDERECO_TRANSPORTADORA"},
    {65, 90, "CIDADE_TRANSPORTADORA"},
    {65, 120, "UF_TRANSPORTADORA"},
    {65, 126, "IE_TRANSPORTADORA"},
    {68, 11, "QUANTIDADE_VOLUMES"},
    {68, 20, "ESPECIE_VOLUMES"},
    {68, 120, "PESO_BRUTO", kValor},
    {68, 146, "PESO_LIQUIDO", kValor},
};

// One plant form: its positions, where its items start and its titles.
struct TPlanta {
    // Goes into the queries and the closing call of the plant form.
    std::string Tag;
    int Colunas;
    std::vector<TPosicao> Cabecalho;
    std::vector<TPosicao> Item;
    std::vector<TPosicao> Rodape;
    // The first item is printed on this line itself; ImprimePlanta starts one line above it and
    // advances before printing.
    int PrimeiraLinhaItens;
    // Must not exceed 5, the length of the line and column arrays that ImprimePlanta indexes with
    // it.
    int MaximoTitulos;
    // Equals the first row of Rodape in both constants and must follow it when the form changes.
    int LinhaTotais;  // the body must end above it
    bool ItensNoCanhoto;
};

const TPlanta kUstrev = {
    "/*PRG#7783*/",
    150,
    {
        {3, 100, "\"XX\""},
        {3, 120, "NOTA_ENTRADA", "m:000000;f:E"},
        {8, 5, "DESCRICAO_NATUREZA_OPERACAO", "c40"},
        {8, 48, "CODIGO_NATUREZA_OPERACAO"},
        {11, 5, "RAZAO_SOCIAL_FORNECEDOR"},
        {11, 92, "CGC_FORNECEDOR", "doc"},
        {11, 123, "DATA_EMISSAO"},
        {13, 5, "ENDERECO_FORNECEDOR"},
        {13, 104, "CEP_FORNECEDOR"},
        {13, 123, "DATA_ENTRADA"},
        {15, 5, "CIDADE_FORNECEDOR"},
        {15, 61, "FONE_FORNECEDOR"},
        {15, 83, "UF_FORNECEDOR"},
        {15, 92, "IE_FORNECEDOR"},
        {15, 123, "HORA_ENTRADA"},
    },
    {
        {0, 9, "CODIGO_MATERIAL"},
        {0, 16, "DESCRICAO", "c40"},
        {0, 82, "UNIDADE_ENTRADA"},
        {0, 91, "QUANTIDADE_UND", "m:00#.###;pos"},
        {0, 104, "VALOR_UNITARIO", kValorPos},
        {0, 122, "VALOR_TOTAL", kValorPos},
        {0, 134, "ALIQUOTA_ICMS", "m:#0.0;pos"},
    },
    {
        {43, 21, "BASE_CALCULO_ICMS", kMoeda},
        {43, 46, "VALOR_ICMS", kMoeda},
        {43, 75, "\"0,00\""},
        {43, 101, "\"0,00\""},
        {43, 126, "TOTAL_PRODUTOS", kValor},
        {45, 21, "FRETE", kMoeda},
        {45, 46, "\"0,00\""},
        {45, 75, "\"0,00\""},
        {45, 101, "VALOR_IPI", kMoeda},
        {45, 126, "VALOR_TOTAL", kValor},
        {48, 5, "RAZAO_SOCIAL_TRANSPORTADORA"},
        {48, 89, "TIPO_FRETE"},
        {48, 92, "PLACA_CAMINHAO", "f:C"},
        {48, 120, "CGC_TRANSPORTADORA", "doc"},
        {50, 5, "ENDERECO_TRANSPORTADORA"},
        {50, 74, "CIDADE_TRANSPORTADORA"},
        {50, 102, "UF_TRANSPORTADORA"},
        {50, 120, "IE_TRANSPORTADORA"},
        {52, 11, "QUANTIDADE_VOLUMES"},
        {52, 32, "ESPECIE_VOLUMES"},
        {52, 100, "PESO_BRUTO", kValor},
        {52, 120, "PESO_LIQUIDO", kValor},
        {66, 118, "NOTA_ENTRADA", "m:000000;f:E"},
    },
    22,
    5,
    43,
    true,
};

const TPlanta kOlmery = {
    "/*PRG#7921*/",
    150,
    {
        {2, 85, "\"XX\""},
        {2, 120, "NOTA_ENTRADA", "m:000000;f:E"},
        {7, 5, "DESCRICAO_NATUREZA_OPERACAO", "c40"},
        {7, 47, "CODIGO_NATUREZA_OPERACAO"},
        {10, 5, "RAZAO_SOCIAL_FORNECEDOR"},
        {11, 88, "CGC_FORNECEDOR", "doc"},
        {11, 123, "DATA_EMISSAO"},
        {12, 5, "ENDERECO_FORNECEDOR"},
        {13, 81, "BAIRRO_FORNECEDOR"},
        {13, 104, "CEP_FORNECEDOR"},
        {13, 123, "DATA_ENTRADA"},
        {14, 5, "CIDADE_FORNECEDOR"},
        {15, 61, "FONE_FORNECEDOR"},
        {15, 81, "UF_FORNECEDOR"},
        {15, 92, "IE_FORNECEDOR"},
        {15, 123, "HORA_ENTRADA"},
    },
    {
        {0, 6, "CODIGO_MATERIAL"},
        {0, 16, "DESCRICAO", "c40"},
        {0, 87, "UNIDADE_ENTRADA"},
        {0, 72, "QUANTIDADE_UND", "m:00#.###;pos"},
        {0, 100, "VALOR_UNITARIO", kValorPos},
        {0, 118, "VALOR_TOTAL", kValorPos},
        {0, 133, "ALIQUOTA_ICMS", "m:#0.0;pos"},
    },
    {
        {39, 21, "BASE_CALCULO_ICMS", kMoeda},
        {39, 46, "VALOR_ICMS", kMoeda},
        {39, 75, "\"0,00\""},
        {39, 101, "\"0,00\""},
        {39, 126, "TOTAL_PRODUTOS", kValor},
        {41, 21, "FRETE", kMoeda},
        {41, 46, "\"0,00\""},
        {41, 75, "\"0,00\""},
        {41, 101, "VALOR_IPI", kMoeda},
        {41, 126, "VALOR_TOTAL", kValor},
        {44, 5, "RAZAO_SOCIAL_TRANSPORTADORA"},
        {45, 89, "TIPO_FRETE"},
        {45, 92, "PLACA_CAMINHAO", "f:C"},
        {45, 118, "CGC_TRANSPORTADORA", "doc"},
        {46, 5, "ENDERECO_TRANSPORTADORA"},
        {47, 74, "CIDADE_TRANSPORTADORA"},
        {47, 102, "UF_TRANSPORTADORA"},
        {47, 120, "IE_TRANSPORTADORA"},
        {48, 11, "QUANTIDADE_VOLUMES"},
        {48, 32, "ESPECIE_VOLUMES"},
        {49, 100, "PESO_BRUTO", kValor},
        {49, 120, "PESO_LIQUIDO", kValor},
        {64, 118, "NOTA_ENTRADA", "m:000000;f:E"},
    },
    21,
    4,
    39,
    false,
};

// A shorter item line than the main one, without unit and tax rate, used for the forms that have
// ItensNoCanhoto set.
const std::vector<TPosicao> kItemCanhoto = {
    {0, 9, "CODIGO_MATERIAL"},
    {0, 17, "DESCRICAO", "c40"},
    {0, 101, "QUANTIDADE_UND", "m:00#.###;pos"},
    {0, 108, "VALOR_UNITARIO", kValorPos},
    {0, 122, "VALOR_TOTAL", kValorPos},
};

// Shared by the general and the plant forms, which differ in columns and lines. Both callers apply
// it before Abrir.
void Geometria(TRDprint& RD, int Colunas, int Linhas) {
    RD.FonteTamanhoPadrao = TFonteTamanho::S20cpp;
    RD.TamanhoQteColunas = Colunas;
    RD.TamanhoQteLinhas = Linhas;
    RD.TamanhoQteLPP = TLinhasPorPolegada::Oito;
    RD.UsaGerenciadorImpr = true;
}

void ImprimePlanta(const TPlanta& P, TComponent* Owner, TRDprint* RD, double Chave) {
    std::unique_ptr<TQuery, TComponentFree> cab(
        AbreConsultaNota(Owner, SqlCabecalho({P.Tag, TContraparte::Cliente, true}), Chave));
    // The plant is recognised by the address of the constant, so P has to be kOlmery itself; a
    // copy with the same contents would take the other branch.
    std::unique_ptr<TQuery, TComponentFree> tit(
        AbreConsultaNota(Owner, SqlTitulos(&P == &kOlmery ? P.Tag : ""), Chave));
    Geometria(*RD, P.Colunas, 96);
    RD->Abrir();
    if (cab->Eof()) return;
    ImprimeTabela(*RD, cab.get(), P.Cabecalho);
    // Two titles a line from line 17; the fifth of company 4 goes to the right on line 19.
    static const int kLinha[] = {17, 17, 18, 18, 19};
    static const int kColuna[] = {12, 79, 12, 79, 79};
    int n = 0;
    // The limit is tested before the arrays are read, and titles beyond it are not printed.
    for (tit->First(); !tit->Eof() && n < P.MaximoTitulos; tit->Next(), ++n) {
        int l = kLinha[n], c = kColuna[n];
        ImprimePosicao(*RD, tit.get(), {l, c, "NUMERO_TITULO"});
        // The two halves of the form are spaced differently by one column. On the left the date is
        // at 12 + 26 = 38 and the value at 57; on the right they are at 79 + 25 = 104 and at 123.
        ImprimePosicao(*RD, tit.get(), {l, c + (c == 12 ? 26 : 25), "DATA_VENCIMENTO"});
        ImprimePosicao(*RD, tit.get(), {l, c + (c == 12 ? 45 : 44), "VALOR", kValor});
    }
    tit->Close();
    std::unique_ptr<TQuery, TComponentFree> itens(AbreConsultaNota(Owner, SqlItens({P.Tag}), Chave));
    // corpo counts the printed lines of items and observations alike and feeds the length check
    // below.
    int linha = P.PrimeiraLinhaItens - 1, corpo = 0;
    for (itens->First(); !itens->Eof(); itens->Next()) {
        ImprimeTabela(*RD, itens.get(), P.Item, ++linha);
        ++corpo;
    }
    // The observations continue directly under the last item, with no blank line between them.
    for (const auto& f : FatiasObservacao(cab->FieldByName("OBSERVACOES")->AsString(), 122, 3)) {
        RD->Imp(++linha, 16, f);
        ++corpo;
    }
    // The body must end above the totals boxes (the company-5 form has room for 18 lines).
    if (corpo > 20 || P.PrimeiraLinhaItens + corpo > P.LinhaTotais) RecusaExcesso(*RD);
    ImprimeTabela(*RD, cab.get(), P.Rodape);
    if (P.ItensNoCanhoto) {
        int l = 71;
        for (itens->First(); !itens->Eof(); itens->Next()) ImprimeTabela(*RD, itens.get(), kItemCanhoto, ++l);
    }
    FechaPaginaUnica(*RD, Chave, P.Tag);
}

}  // namespace

void ImprimeNotaEntradaQuenvarUstrev(TComponent* Owner, TRDprint* RDprint, double SequencialNotaEntrada) {
    ImprimePlanta(kUstrev, Owner, RDprint, SequencialNotaEntrada);
}

void ImprimeNotaEntradaQuenvarOlmery(TComponent* Owner, TRDprint* RDprint, double SequencialNotaEntrada) {
    ImprimePlanta(kOlmery, Owner, RDprint, SequencialNotaEntrada);
}

// The plant dispatch: companies 4 and 5 print on their plants' forms, then the run ends silently.
void DespachaPlantaQuenvar(TComponent* Owner, TRDprint* RDprint, double Chave, double Empresa) {
    // The abort keeps the caller from going on to print its own form for the same invoice. For
    // other companies the function returns and the caller continues.
    if (Empresa == 4) {
        ImprimeNotaEntradaQuenvarUstrev(Owner, RDprint, Chave);
        AbortaSilencioso();
    }
    if (Empresa == 5) {
        ImprimeNotaEntradaQuenvarOlmery(Owner, RDprint, Chave);
        AbortaSilencioso();
    }
}

void ImprimeNotaEntradaQuenvar(TComponent* Owner, TRDprint* RDprint, double SequencialNotaEntrada) {
    const double chave = SequencialNotaEntrada;
    // Has to come before the queries and Abrir below, since the plant form opens and closes its
    // own job on the same printer object.
    DespachaPlantaQuenvar(Owner, RDprint, chave, EmpresaDaNota(chave, "", false));
    const std::string tag = "/*PRG#7783*/";
    std::unique_ptr<TQuery, TComponentFree> cab(
        AbreConsultaNota(Owner, SqlCabecalho({tag, TContraparte::Cliente, true}), chave));
    std::unique_ptr<TQuery, TComponentFree> tit(AbreConsultaNota(Owner, SqlTitulos(""), chave));
    TRDprint& rd = *RDprint;
    Geometria(rd, 160, 86);
    rd.Abrir();
    if (cab->Eof()) return;
    ImprimeTabela(rd, cab.get(), kCabecalhoGeral);
    int linha = 27;
    auto palavras = FatiasExtenso(cab->FieldByName("VALOR_TOTAL")->AsFloat(), 3);
    for (std::size_t i = 0; i < palavras.size(); ++i) {
        linha = 27 + static_cast<int>(i);
        rd.Imp(linha, 14, palavras[i]);
    }
    --linha;
    int n = 0;
    for (tit->First(); !tit->Eof() && n < 3; tit->Next(), ++n) {
        ++linha;
        ImprimePosicao(rd, tit.get(), {linha, 101, "NUMERO_TITULO"});
        ImprimePosicao(rd, tit.get(), {linha, 123, "DATA_VENCIMENTO"});
        ImprimePosicao(rd, tit.get(), {linha, 145, "VALOR", kValor});
    }
    tit->Close();
    std::unique_ptr<TQuery, TComponentFree> itens(AbreConsultaNota(Owner, SqlItens({tag}), chave));
    linha = 32;
    int corpo = 0;
    for (itens->First(); !itens->Eof(); itens->Next()) {
        ImprimeTabela(rd, itens.get(), kItemGeral, ++linha);
        ++corpo;
    }
    // Moves to the next free line, because the observation loop prints first and advances
    // afterwards, the opposite of the item loop.
    ++linha;
    for (const auto& f : FatiasObservacao(cab->FieldByName("OBSERVACOES")->AsString(), 80, 3)) {
        rd.Imp(linha++, 11, f);
        ++corpo;
    }
    if (corpo > 20) RecusaExcesso(rd);
    ImprimeTabela(rd, cab.get(), kRodapeGeral);
    FechaPaginaUnica(rd, chave, tag);
}
