// Wensil's one-page form: the printer set-up first, the entry mark by a company parameter, all
// payable titles on one line, every item value printed, observations on fixed lines.

#include <memory>

#include "platform/rtl/SysUtils.h"
#include "src/print_layouts/U_Impressao_Frame.h"
#include "src/print_layouts/U_Impressao_Nota_Entrada.h"

using namespace impressao;

namespace {

// Same mask as kMoeda with r10 added; the tables use this one where a value needs that extra
// format.
const char* const kValor = "m:###,###,##0.00;r10";
const char* const kMoeda = "m:###,###,##0.00";

// Each entry gives line, column, field and an optional format. These lines are absolute positions
// on the page.
const std::vector<TPosicao> kCabecalho = {
    {7, 150, "NOTA_ENTRADA", "m:000000;f:C"},
    {14, 8, "DESCRICAO_NATUREZA_OPERACAO", "c40"},
    {14, 52, "CODIGO_NATUREZA_OPERACAO"},
    {17, 9, "RAZAO_SOCIAL_FORNECEDOR"},
    {17, 115, "CGC_FORNECEDOR", "doc"},
    {17, 150, "DATA_EMISSAO"},
    {19, 9, "ENDERECO_FORNECEDOR"},
    {19, 128, "CEP_FORNECEDOR"},
    {19, 150, "DATA_ENTRADA"},
    {21, 9, "CIDADE_FORNECEDOR"},
    {21, 70, "FONE_FORNECEDOR"},
    {21, 98, "UF_FORNECEDOR"},
    {21, 120, "IE_FORNECEDOR"},
};

const std::vector<TPosicao> kItem = {
    {0, 6, "CODIGO_MATERIAL"},
    {0, 18, "DESCRICAO", "c40"},
    {0, 91, "CODIGO_SITUACAO_TRIBUTARIA"},
    {0, 99, "UNIDADE_ENTRADA"},
    {0, 110, "QUANTIDADE_UND", "m:00#.###"},
    {0, 122, "VALOR_UNITARIO", kValor},
    {0, 148, "VALOR_TOTAL", kValor},
    {0, 159, "ALIQUOTA_ICMS", "m:##0.00"},
};

const std::vector<TPosicao> kRodape = {
    {45, 26, "BASE_CALCULO_ICMS", kMoeda},
    {45, 60, "VALOR_ICMS", kMoeda},
    {45, 90, "\"0,00\""},
    {45, 120, "\"0,00\""},
    {45, 148, "TOTAL_PRODUTOS", kValor},
    {47, 26, "FRETE", kMoeda},
    {47, 60, "\"0,00\""},
    {47, 90, "\"0,00\""},
    {47, 120, "VALOR_IPI", kMoeda},
    {47, 148, "VALOR_TOTAL", kValor},
    {50, 9, "RAZAO_SOCIAL_TRANSPORTADORA"},
    {50, 92, "TIPO_FRETE"},
    {50, 103, "PLACA_CAMINHAO", "f:C"},
    {50, 138, "CGC_TRANSPORTADORA", "doc"},
    {52, 9, "ENDERECO_TRANSPORTADORA"},
    {52, 79, "CIDADE_TRANSPORTADORA"},
    {52, 122, "UF_TRANSPORTADORA"},
    {52, 138, "IE_TRANSPORTADORA"},
    {54, 20, "QUANTIDADE_VOLUMES"},
    {54, 34, "ESPECIE_VOLUMES"},
    {54, 130, "PESO_BRUTO", kValor},
    {54, 152, "PESO_LIQUIDO", kValor},
    {68, 107, "NOTA_ENTRADA", "m:000000;f:C"},
};

}  // namespace

// Header, titles and company parameters are read before the printer is opened. The page is then
// filled from top to bottom and closed by FechaPaginaUnica, which gets the invoice key.
void ImprimeNotaEntradaWensil(TComponent* Owner, TRDprint* RDprint, double SequencialNotaEntrada) {
    const double chave = SequencialNotaEntrada;
    TRDprint& rd = *RDprint;
    std::unique_ptr<TQuery, TComponentFree> cab(
        AbreConsultaNota(Owner, SqlCabecalho({"", TContraparte::Fornecedor, false}), chave));
    std::unique_ptr<TQuery, TComponentFree> tit(AbreConsultaNota(Owner, SqlTitulos(""), chave));
    std::unique_ptr<TQuery, TComponentFree> par(Create<TQuery>(Owner));
    par->DatabaseName = "Data_Base";
    par->SQL.SetText("SELECT * FROM KODRU_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
    // With no header row there is no company to read, so 0 is bound; the routine then leaves
    // further down before anything is placed.
    par->ParamByName("CODIGO_EMPRESA")->SetAsFloat(cab->Eof() ? 0 : cab->FieldByName("CODIGO_EMPRESA")->AsFloat());
    par->Open();
    // 72 lines at six per inch make a 12-inch page, which leaves room below the last footer line,
    // 68.
    rd.FonteTamanhoPadrao = TFonteTamanho::S20cpp;
    rd.TamanhoQteColunas = 170;
    rd.TamanhoQteLinhas = 72;
    rd.TamanhoQteLPP = TLinhasPorPolegada::Seis;
    rd.Abrir();
    // A cancelled set-up abandons the report: nothing is placed and the invoice stays unprinted.
    if (!rd.Setup()) return;
    if (cab->Eof()) return;
    if (!par->Eof()) {
        // A null parameter counts as 0. Only 2 and 3 print the mark; a company without a parameter
        // row gets none.
        double tipo = par->FieldByName("IMPRIME_TIPO_NOTA")->IsNull() ? 0 : par->FieldByName("IMPRIME_TIPO_NOTA")->AsFloat();
        if (tipo == 2 || tipo == 3) rd.Imp(8, 119, "XX");
    }
    ImprimeTabela(rd, cab.get(), kCabecalho);
    std::string titulos;
    for (tit->First(); !tit->Eof(); tit->Next())
        titulos += tit->FieldByName("NUMERO_TITULO")->AsString() + " - " + tit->FieldByName("DATA_VENCIMENTO")->AsString() +
                   " - " + Mascara("###,###,##0.00", tit->FieldByName("VALOR")->AsFloat());
    rd.Imp(24, 9, titulos);
    TOpcoesItens oi;
    // Has to be set before SqlItens builds the query text from these options.
    oi.ValorUnitarioProprio = true;
    std::unique_ptr<TQuery, TComponentFree> itens(AbreConsultaNota(Owner, SqlItens(oi), chave));
    int linha = 28, n = 0;
    for (itens->First(); !itens->Eof(); itens->Next(), ++n) ImprimeTabela(rd, itens.get(), kItem, linha++);
    if (n > 13) RecusaExcesso(rd);
    std::string obs = cab->FieldByName("OBSERVACOES")->AsString();
    rd.Imp(41, 7, Copia(obs, 1, 80));
    rd.Imp(42, 7, Copia(obs, 81, 80));
    rd.Imp(43, 7, Trim(Copia(obs, 161, 80)));
    ImprimeTabela(rd, cab.get(), kRodape);
    FechaPaginaUnica(rd, chave, "");
}
