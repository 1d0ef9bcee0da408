// FenturinaOstravilenca's continuous form: the invoice's client, 32 item lines a page with the
// carry-over lines, the footer with the client's name and the invoice total.

#include <memory>

#include "src/print_layouts/U_Impressao_Frame.h"
#include "src/print_layouts/U_Impressao_Nota_Entrada.h"

using namespace impressao;

namespace {

// Goes through the header rows and hands the item area of each invoice to ExecutaFluxoContinuo,
// which gets its drawing steps as callbacks. This function prints the first header itself and,
// once the flow returns, the footer with the totals. Keys are collected as invoices finish and
// passed to FechaContinuo together at the end, so an exception anywhere in the run means that none
// of them reaches it.
const char* const kTag = "/*PRG #7955*/";
const char* const kMoeda = "m:###,###,##0.00";
const char* const kValor = "m:###,###,##0.00;r10";

const std::vector<TPosicao> kCabecalho = {
    {3, 126, "\"XX\""},
    {2, 147, "NOTA_ENTRADA", "m:000000;f:NC"},
    {83, 147, "NOTA_ENTRADA", "m:000000;f:C"},
    {9, 1, "DESCRICAO_NATUREZA_OPERACAO", "c40;f:D"},
    {9, 61, "CODIGO_NATUREZA_OPERACAO"},
    {12, 1, "RAZAO_SOCIAL_FORNECEDOR"},
    {12, 108, "CGC_FORNECEDOR", "doc"},
    {12, 142, "DATA_EMISSAO"},
    {14, 1, "ENDERECO_FORNECEDOR"},
    {14, 84, "BAIRRO_FORNECEDOR"},
    {14, 120, "CEP_FORNECEDOR"},
    {14, 142, "DATA_ENTRADA"},
    {16, 1, "CIDADE_FORNECEDOR"},
    {16, 72, "FONE_FORNECEDOR"},
    {16, 101, "UF_FORNECEDOR"},
    {16, 107, "IE_FORNECEDOR"},
    {16, 142, "HORA_ENTRADA"},
};

const std::vector<TPosicao> kItem = {
    {0, 2, "CODIGO_MATERIAL"},
    {0, 11, "DESCRICAO", "c40"},
    {0, 79, "UNIDADE_ENTRADA"},
    {0, 86, "QUANTIDADE_UND", "m:00#.###;pos"},
    {0, 105, "VALOR_UNITARIO", "m:###,###,##0.00;r10;pos"},
    {0, 137, "VALOR_TOTAL", "m:###,###,##0.00;r10;pos"},
    {0, 149, "ALIQUOTA_ICMS", "m:#0.0;pos"},
};

// Given to the flow as its Asteriscos step, while kUltima writes real values on the same lines, 59
// to 68, after the flow has returned.
const std::vector<TMarca> kAsteriscos = {
    {59, 17, "********"}, {59, 50, "********"}, {59, 82, "********"}, {59, 115, "********"}, {59, 150, "********"},
    {61, 17, "********"}, {61, 50, "********"}, {61, 115, "********"}, {61, 150, "********"},
    {64, 3, "********"},  {64, 101, "*"},       {64, 107, "********"}, {64, 135, "********"},
    {66, 3, "********"},  {66, 76, "********"}, {66, 129, "**"},       {66, 135, "********"},
    {68, 5, "********"},  {68, 27, "********"}, {68, 55, "*****"},     {68, 76, "*****"},
    {68, 125, "********"}, {68, 150, "********"},
};

const std::vector<TPosicao> kUltima = {
    {59, 17, "BASE_CALCULO_ICMS", kMoeda},
    {59, 45, "VALOR_ICMS", kMoeda},
    {59, 83, "\"0,00\""},
    {59, 115, "\"0,00\""},
    {59, 145, "TOTAL_PRODUTOS", kValor},
    {61, 17, "FRETE", kMoeda},
    {61, 45, "\"0,00\""},
    {61, 83, "\"0,00\""},
    {61, 115, "VALOR_IPI", kMoeda},
    {61, 145, "VALOR_TOTAL", kValor},
    {64, 3, "RAZAO_SOCIAL_TRANSPORTADORA"},
    {64, 101, "TIPO_FRETE"},
    {64, 107, "PLACA_CAMINHAO", "f:C"},
    {64, 135, "CGC_TRANSPORTADORA", "doc"},
    {66, 3, "ENDERECO_TRANSPORTADORA"},
    {66, 76, "CIDADE_TRANSPORTADORA"},
    {66, 129, "UF_TRANSPORTADORA"},
    {66, 135, "IE_TRANSPORTADORA"},
    {68, 11, "QUANTIDADE_VOLUMES"},
    {68, 27, "ESPECIE_VOLUMES"},
    {68, 123, "PESO_BRUTO", kValor},
    {68, 149, "PESO_LIQUIDO", kValor},
};

}  // namespace

void ImprimeNotaEntradaFenturinaOstravilenca(TComponent* Owner, TRDprint* RDprint, double SequencialNotaEntrada) {
    const double chave = SequencialNotaEntrada;
    TRDprint& rd = *RDprint;
    // A failed read stops here (the message shown) rather than printing an unread invoice.
    EmpresaDaNota(chave, kTag, true);
    // The query is built for the client, yet the columns keep their FORNECEDOR names, so those
    // fields hold the client's data in this form.
    std::unique_ptr<TQuery, TComponentFree> cab(
        AbreConsultaNota(Owner, SqlCabecalho({kTag, TContraparte::Cliente, true}), chave));
    rd.FonteTamanhoPadrao = TFonteTamanho::S20cpp;
    rd.TamanhoQteColunas = 165;
    rd.TamanhoQteLinhas = 88;
    rd.TamanhoQteLPP = TLinhasPorPolegada::Oito;
    rd.UsaGerenciadorImpr = true;
    std::vector<double> marcar;
    // The job is opened inside the try, so a failure in Abrir also goes through the cleanup below.
    try {
        rd.Abrir();
        for (cab->First(); !cab->Eof();) {
            double k = cab->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->AsFloat();
            ImprimeTabela(rd, cab.get(), kCabecalho);
            // Opened with the key of the current header row and released at the end of the turn,
            // before the next invoice.
            std::unique_ptr<TQuery, TComponentFree> itens(AbreConsultaNota(Owner, SqlItens({kTag, true}), k));
            TFluxoContinuo f;
            f.L0 = 23;
            f.M = 32;
            f.ColunaObservacao = 11;
            // The callbacks capture by reference and read the current rows of cab and itens, so
            // they are valid during this turn only. Item prints whatever row itens stands on,
            // which is why the same query object is passed to the flow.
            f.Cabecalho = [&] { ImprimeTabela(rd, cab.get(), kCabecalho); };
            f.Asteriscos = [&] { ImprimeMarcas(rd, kAsteriscos); };
            f.Item = [&](int linha) { ImprimeTabela(rd, itens.get(), kItem, linha); };
            ExecutaFluxoContinuo(rd, *itens, cab->FieldByName("OBSERVACOES")->AsString(), f);
            ImprimeTabela(rd, cab.get(), kUltima);
            // Cut to 60 characters, so it fills columns 35 to 94 and stays clear of the total at
            // column 100. The label takes 9 of them, which leaves 51 for the name.
            rd.Imp(83, 35, Copia("Cliente: " + cab->FieldByName("RAZAO_SOCIAL_FORNECEDOR")->AsString(), 1, 60));
            rd.Imp(83, 100, "Valor Total: " + Mascara("###,###,##0.00", cab->FieldByName("VALOR_TOTAL")->AsFloat()));
            marcar.push_back(k);
            cab->Next();
            // The page is advanced only when another invoice follows, which avoids a blank page at
            // the end.
            if (!cab->Eof()) rd.Novapagina();
        }
    } catch (...) {
        // Runs before Fechar, while the print job is still open.
        RegraSetup(rd);
        rd.Fechar();
        throw;
    }
    FechaContinuo(rd, marcar, kTag);
}
