// Sotenmirave's one-page form: the supplier, the payable titles across a band of lines, at
// most 13 item and observation lines, totals and carrier.

#include <memory>

#include "platform/rtl/SysUtils.h"
#include "src/print_layouts/U_Impressao_Frame.h"
#include "src/print_layouts/U_Impressao_Nota_Entrada.h"

using namespace impressao;

namespace {

const char* const kTag = "/*PRG#7783*/";
const char* const kValor = "m:###,###,##0.00;r10";
const char* const kValorPos = "m:###,###,##0.00;r10;pos";
const char* const kMoeda = "m:###,###,##0.00";
// The titles band: lines 18 to 20, above the registration on line 21 and the items.
const int kUltimaLinhaTitulos = 20;

const std::vector<TPosicao> kCabecalho = {
    {4, 111, "\"XX\""},
    {4, 128, "NOTA_ENTRADA", "m:000000;f:E"},
    {9, 1, "DESCRICAO_NATUREZA_OPERACAO", "c40"},
    {9, 52, "CODIGO_NATUREZA_OPERACAO"},
    {12, 1, "RAZAO_SOCIAL_FORNECEDOR"},
    {12, 96, "CGC_FORNECEDOR", "doc"},
    {12, 138, "DATA_EMISSAO"},
    {14, 1, "ENDERECO_FORNECEDOR"},
    {14, 83, "BAIRRO_FORNECEDOR"},
    {14, 111, "CEP_FORNECEDOR"},
    {14, 138, "DATA_ENTRADA"},
    {16, 1, "CIDADE_FORNECEDOR"},
    {16, 68, "FONE_FORNECEDOR"},
    {16, 89, "UF_FORNECEDOR"},
    {21, 96, "IE_FORNECEDOR"},
};

const std::vector<TPosicao> kItem = {
    {0, 1, "CODIGO_MATERIAL"},
    {0, 9, "DESCRICAO", "c40"},
    {0, 93, "UNIDADE_ENTRADA"},
    {0, 97, "QUANTIDADE_UND", "m:00#.###;pos"},
    {0, 108, "VALOR_UNITARIO", kValorPos},
    {0, 127, "VALOR_TOTAL", kValorPos},
    {0, 145, "ALIQUOTA_ICMS", "m:#0.0;pos"},
};

const std::vector<TPosicao> kRodape = {
    {41, 19, "BASE_CALCULO_ICMS", kMoeda},
    {41, 50, "VALOR_ICMS", kMoeda},
    {41, 85, "\"0,00\""},
    {41, 115, "\"0,00\""},
    {41, 140, "TOTAL_PRODUTOS", kValor},
    {43, 19, "FRETE", kMoeda},
    {43, 50, "\"0,00\""},
    {43, 85, "\"0,00\""},
    {43, 115, "VALOR_IPI", kMoeda},
    {43, 140, "VALOR_TOTAL", kValor},
    {46, 2, "RAZAO_SOCIAL_TRANSPORTADORA"},
    {46, 73, "TIPO_FRETE"},
    {46, 79, "PLACA_CAMINHAO", "f:C"},
    {46, 105, "CGC_TRANSPORTADORA", "doc"},
    {48, 2, "ENDERECO_TRANSPORTADORA"},
    {48, 70, "CIDADE_TRANSPORTADORA"},
    {48, 97, "UF_TRANSPORTADORA"},
    {48, 105, "IE_TRANSPORTADORA"},
    {50, 11, "QUANTIDADE_VOLUMES"},
    {50, 20, "ESPECIE_VOLUMES"},
    {50, 105, "PESO_BRUTO", kValor},
    {50, 138, "PESO_LIQUIDO", kValor},
};

}  // namespace

void ImprimeNotaEntradaSotenmirave(TComponent* Owner, TRDprint* RDprint, double SequencialNotaEntrada) {
    const double chave = SequencialNotaEntrada;
    TRDprint& rd = *RDprint;
    std::unique_ptr<TQuery, TComponentFree> cab(
        AbreConsultaNota(Owner, SqlCabecalho({kTag, TContraparte::Fornecedor, false}), chave));
    std::unique_ptr<TQuery, TComponentFree> tit(AbreConsultaNota(Owner, SqlTitulos(""), chave));
    rd.FonteTamanhoPadrao = TFonteTamanho::S20cpp;
    rd.TamanhoQteColunas = 160;
    rd.TamanhoQteLinhas = 66;
    rd.TamanhoQteLPP = TLinhasPorPolegada::Seis;
    rd.UsaGerenciadorImpr = true;
    rd.Abrir();
    if (cab->Eof()) return;
    ImprimeTabela(rd, cab.get(), kCabecalho);
    int linha = 18, coluna = 1;
    for (tit->First(); !tit->Eof(); tit->Next()) {
        // The text has no fixed width, so the place of the next title is worked out from its
        // length.
        std::string t = tit->FieldByName("NUMERO_TITULO")->AsString() + "  " +
                        tit->FieldByName("DATA_VENCIMENTO")->AsString() + "  " +
                        Mascara("###,###,##0.00", tit->FieldByName("VALOR")->AsFloat());
        // With titles of 36 characters the columns are 1, 46 and 91. A fourth would start at 136,
        // and 36 + 136 = 172 passes 146, so it moves to the next line. The band then holds nine
        // such titles, and a tenth is refused.
        if (Length(t) + coluna > 146) {
            ++linha;
            coluna = 1;
        }
        // Titles that would run into the registration line and the items refuse the form.
        if (linha > kUltimaLinhaTitulos) RecusaExcesso(rd);
        // Printed after the band check, so a title that does not fit is not written over the
        // registration line.
        rd.Imp(linha, coluna, t);
        // Leaves nine blank columns between two titles.
        coluna += Length(t) + 9;
    }
    tit->Close();
    std::unique_ptr<TQuery, TComponentFree> itens(AbreConsultaNota(Owner, SqlItens({kTag}), chave));
    linha = 21;
    int corpo = 0;
    for (itens->First(); !itens->Eof(); itens->Next()) {
        ImprimeTabela(rd, itens.get(), kItem, ++linha);
        ++corpo;
    }
    // Observation slices follow the items directly, under the description column, and count
    // towards the same limit.
    for (const auto& f : FatiasObservacao(cab->FieldByName("OBSERVACOES")->AsString(), 80, 3)) {
        rd.Imp(++linha, 9, f);
        ++corpo;
    }
    if (corpo > 13) RecusaExcesso(rd);
    ImprimeTabela(rd, cab.get(), kRodape);
    // Gets the key and the tag, as the last step of a form whose body passed the limit check.
    FechaPaginaUnica(rd, chave, kTag);
}
