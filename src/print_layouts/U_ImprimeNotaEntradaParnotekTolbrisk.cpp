// The Parnotek and Tolbrisk forms: the client and carrier the screen set, items in narrow
// columns, observations line by line as typed, the preview first.

#include <memory>

#include "platform/rtl/Classes.h"
#include "src/print_layouts/U_Impressao_Frame.h"
#include "src/print_layouts/U_Impressao_Nota_Entrada.h"

using namespace impressao;

namespace {

// One routine prints both forms, and everything that differs between them is held in a TForma
// constant. The client and carrier codes come from the screen and are bound into the header query,
// while the items depend on the invoice key alone. Items and observations share one running line
// counter, which is compared with the totals line before the observations and the footer are
// printed.
const char* const kTag = "/*PRG #7653*/";
const char* const kMoeda = "m:###,###,##0.00";
const char* const kValor = "m:###,###,##0.00;r10";

// Describes a whole form as data. The constants below are filled by position, so a new or
// reordered field has to be matched in both of them or values slip into the wrong member.
struct TForma {
    TFonteTamanho Fonte;
    int Colunas, Linhas;
    TLinhasPorPolegada Lpp;
    int PrimeiraLinha, MaximoItens, ColunaObs;
    // Equal to the first row of Rodape, 47 for Parnotek and 60 for Tolbrisk; the two must change
    // together.
    int LinhaTotais;  // the observations end above it
    std::vector<TPosicao> Cabecalho, Item, Rodape;
};

const TForma kParnotek = {
    TFonteTamanho::S10cpp, 83, 72, TLinhasPorPolegada::Seis, 25, 11, 8, 47,
    {{6, 61, "\"XX\""}, {6, 70, "NOTA_ENTRADA", "m:000000;f:E"},
     {11, 2, "DESCRICAO_NATUREZA_OPERACAO", "c40;f:D"}, {11, 28, "CODIGO_NATUREZA_OPERACAO", "f:V"},
     {14, 2, "RAZAO_SOCIAL_CLIENTE", "c94;f:D"}, {14, 53, "CGC_CLIENTE", "doc"}, {14, 73, "DATA_EMISSAO"},
     {16, 2, "ENDERECO_CLIENTE", "c77;f:D"}, {16, 62, "CEP_CLIENTE"}, {16, 73, "DATA_ENTRADA"},
     {18, 2, "CIDADE_CLIENTE"}, {18, 38, "FONE_CLIENTE", "f:D"}, {18, 49, "UF_CLIENTE"}, {18, 53, "IE_CLIENTE"}},
    {{0, 2, "CODIGO_MATERIAL", "r5;f:C"}, {0, 8, "DESCRICAO", "c28;f:C"}, {0, 36, "CODIGO_CLASSIFICACAO", "c4;f:C"},
     {0, 40, "CODIGO_SITUACAO_TRIBUTARIA", "f:C"}, {0, 44, "UNIDADE_ENTRADA", "f:C"},
     {0, 46, "QUANTIDADE_UND", "m:#,##0.00;r10;f:C;pos"}, {0, 57, "VALOR_UNITARIO", "m:###,###,##0.00;r7;f:C;pos"},
     {0, 65, "VALOR_TOTAL", "m:###,###,##0.00;r10;f:C;pos"}, {0, 76, "ALIQUOTA_ICMS", "m:#0;f:C;pos"}},
    {{47, 3, "BASE_ICMS", kMoeda}, {47, 20, "VALOR_ICMS", kMoeda}, {47, 70, "TOTAL_PRODUTOS", kValor},
     {49, 3, "FRETE", kMoeda}, {49, 36, "\"0,00\""}, {49, 50, "VALOR_IPI", kMoeda}, {49, 70, "VALOR_TOTAL", kValor},
     {52, 2, "RAZAO_SOCIAL_TRANSPORTADORA"}, {52, 50, "TIPO_FRETE"}, {52, 65, "CGC_TRANSPORTADORA", "doc"},
     {54, 2, "ENDERECO_TRANSPORTADORA"}, {54, 44, "CIDADE_TRANSPORTADORA"}, {54, 62, "UF_TRANSPORTADORA"},
     {54, 66, "IE_TRANSPORTADORA"}, {56, 6, "QUANTIDADE_VOLUMES"}, {56, 19, "ESPECIE_VOLUMES"},
     {56, 56, "PESO_BRUTO", kValor}, {56, 70, "PESO_LIQUIDO", kValor}, {69, 71, "NOTA_ENTRADA", "m:000000;f:E"}},
};

const TForma kTolbrisk = {
    TFonteTamanho::S20cpp, 175, 96, TLinhasPorPolegada::Oito, 32, 20, 2, 60,
    {{4, 125, "\"XX\""}, {4, 155, "NOTA_ENTRADA", "m:000000"}, {11, 2, "DESCRICAO_NATUREZA_OPERACAO", "c40"},
     {11, 62, "CODIGO_NATUREZA_OPERACAO"}, {15, 2, "RAZAO_SOCIAL_CLIENTE"}, {15, 110, "CGC_CLIENTE", "doc"},
     {15, 151, "DATA_EMISSAO"}, {17, 2, "ENDERECO_CLIENTE"}, {17, 90, "BAIRRO_CLIENTE"}, {17, 130, "CEP_CLIENTE"},
     {17, 151, "DATA_ENTRADA"}, {20, 2, "CIDADE_CLIENTE"}, {20, 75, "FONE_CLIENTE"}, {20, 103, "UF_CLIENTE"},
     {20, 115, "IE_CLIENTE"}},
    {{0, 1, "CODIGO_MATERIAL", "r5"}, {0, 11, "DESCRICAO", "c28"}, {0, 87, "CODIGO_CLASSIFICACAO", "c4"},
     {0, 93, "CODIGO_SITUACAO_TRIBUTARIA"}, {0, 100, "UNIDADE_ENTRADA"}, {0, 100, "QUANTIDADE_UND", "m:#,##0.00;r10;pos"},
     {0, 122, "VALOR_UNITARIO", "m:###,###,##0.00;r7;pos"}, {0, 145, "VALOR_TOTAL", "m:###,###,##0.00;r10;pos"},
     {0, 160, "ALIQUOTA_ICMS", "m:#0;pos"}},
    {{60, 3, "BASE_ICMS", kMoeda}, {60, 40, "VALOR_ICMS", kMoeda}, {60, 145, "TOTAL_PRODUTOS", kValor},
     {63, 3, "FRETE", kMoeda}, {63, 110, "VALOR_IPI", kMoeda}, {63, 145, "VALOR_TOTAL", kValor},
     {67, 2, "RAZAO_SOCIAL_TRANSPORTADORA"}, {67, 89, "TIPO_FRETE"}, {67, 135, "CGC_TRANSPORTADORA", "doc"},
     {69, 2, "ENDERECO_TRANSPORTADORA"}, {69, 75, "CIDADE_TRANSPORTADORA"}, {69, 124, "UF_TRANSPORTADORA"},
     {69, 135, "IE_TRANSPORTADORA"}, {72, 6, "QUANTIDADE_VOLUMES"}, {72, 30, "ESPECIE_VOLUMES"},
     {72, 128, "PESO_BRUTO", kValor}, {72, 150, "PESO_LIQUIDO", kValor}, {90, 151, "NOTA_ENTRADA", "m:000000"}},
};

void ImprimeForma(const TForma& P, TComponent* Owner, TRDprint* RDprint, double Chave) {
    TRDprint& rd = *RDprint;
    // Read first because the header query needs both codes from it before it can be opened.
    TDadosTela tela = DadosDaTela(Owner, Chave);
    // Built by hand because this SQL takes the client and the carrier as parameters besides the
    // invoice key. All three are bound before Open.
    std::unique_ptr<TQuery, TComponentFree> cab(Create<TQuery>(Owner));
    cab->DatabaseName = "Data_Base";
    cab->SQL.SetText(SqlCabecalhoCliente(kTag, true, false));
    cab->ParamByName("SEQUENCIAL_NOTA_ENTRADA")->SetAsFloat(Chave);
    cab->ParamByName("CODIGO_CLIENTE")->SetAsFloat(tela.CodigoCliente);
    cab->ParamByName("TRANSPORTADORA")->SetAsFloat(tela.SequencialTransportadora);
    cab->Open();
    rd.FonteTamanhoPadrao = P.Fonte;
    rd.TamanhoQteColunas = P.Colunas;
    rd.TamanhoQteLinhas = P.Linhas;
    rd.TamanhoQteLPP = P.Lpp;
    rd.UsaGerenciadorImpr = true;
    rd.OpcoesPreview.Preview = true;
    rd.Abrir();
    if (cab->Eof()) return;
    ImprimeTabela(rd, cab.get(), P.Cabecalho);
    TOpcoesItens oi;
    oi.Tag = kTag;
    oi.ClassificacaoPeloProduto = true;
    oi.CodigoClassificacao = true;
    std::unique_ptr<TQuery, TComponentFree> itens(AbreConsultaNota(Owner, SqlItens(oi), Chave));
    // linha is always the next free line and n counts the items, so after the loop linha equals
    // the first item line plus n.
    int linha = P.PrimeiraLinha, n = 0;
    for (itens->First(); !itens->Eof(); itens->Next(), ++n) ImprimeTabela(rd, itens.get(), P.Item, linha++);
    // The count is known only after the loop, so a refusal comes when the items are already in the
    // job but before the footer and the closing call.
    if (n > P.MaximoItens) RecusaExcesso(rd);
    TStringList linhas;
    // Splits the text at its line breaks and prints each piece as it is, with no wrapping to the
    // form's width.
    linhas.SetText(cab->FieldByName("OBSERVACOES_CORPO")->AsString());
    // Observation lines that would reach the totals boxes refuse the form, as too many items do.
    if (linha + linhas.Count() > P.LinhaTotais) RecusaExcesso(rd);
    for (int i = 0; i < linhas.Count(); ++i) rd.Imp(linha++, P.ColunaObs, linhas[i]);
    ImprimeTabela(rd, cab.get(), P.Rodape);
    // Reached after all checks, so a form that has been refused by exception is not closed as a
    // printed one.
    FechaPaginaUnica(rd, Chave, kTag);
}

}  // namespace

void ImprimeNotaEntradaParnotek(TComponent* Owner, TRDprint* RDprint, double SequencialNotaEntrada) {
    ImprimeForma(kParnotek, Owner, RDprint, SequencialNotaEntrada);
}

void ImprimeNotaEntradaTolbrisk(TComponent* Owner, TRDprint* RDprint, double SequencialNotaEntrada) {
    ImprimeForma(kTolbrisk, Owner, RDprint, SequencialNotaEntrada);
}
