// Quenvar's continuous forms (Continuo, Cordavin, Wastoren): the carry-over engine over as
// many pages as the items need, after the plant dispatch of companies 4 and 5.

#include <memory>

#include "src/print_layouts/U_Impressao_Frame.h"
#include "src/print_layouts/U_Impressao_Nota_Entrada.h"

using namespace impressao;

namespace {

// The same tag goes to the company lookup, the header and item queries and the closing call, so
// they all carry one mark.
const char* const kTag = "/*PRG #7955*/";
// These pointers are set at compile time, so they are ready when the layout vectors below are
// built at start-up.
const char* const kValor = "m:###,###,##0.00;r10";
const char* const kValorPos = "m:###,###,##0.00;r10;pos";
const char* const kMoeda = "m:###,###,##0.00";

// One constant of this type describes one form, and ImprimeContinuo turns it into pages. The
// constants are filled by position, so the field order matters: {160, true, 27, 25, 11} means
// Colunas 160, Gerenciador true, L0 27, M 25, ColunaObs 11. Swapping two int fields would still
// compile but would move the print.
struct TContinuo {
    int Colunas;
    bool Gerenciador;
    int L0, M, ColunaObs;
    std::vector<TPosicao> Cabecalho;
    std::vector<TPosicao> Item;
    std::vector<TPosicao> Rodape;
    // These marks cover the footer's lines and reach the page only through the engine's callback,
    // while Rodape is printed directly.
    std::vector<TMarca> Asteriscos;
    bool NumeroNoPe;
};

// Naming the element type lets the nested braces be read as TMarca values. They are copied into
// the returned vector, so nothing points back to the temporary list.
std::vector<TMarca> Estrelas(std::initializer_list<TMarca> m) { return m; }

const TContinuo kContinuo = {
    160, true, 27, 25, 11,
    {{3, 122, "\"XX\""}, {4, 147, "NOTA_ENTRADA", "m:000000;f:E"}, {84, 147, "NOTA_ENTRADA", "m:000000;f:E"},
     {10, 2, "DESCRICAO_NATUREZA_OPERACAO", "c40"}, {10, 55, "CODIGO_NATUREZA_OPERACAO"},
     {13, 2, "RAZAO_SOCIAL_FORNECEDOR"}, {13, 104, "CGC_FORNECEDOR", "doc"}, {13, 150, "DATA_EMISSAO"},
     {15, 2, "ENDERECO_FORNECEDOR"}, {15, 119, "CEP_FORNECEDOR"}, {15, 150, "DATA_ENTRADA"},
     {17, 2, "CIDADE_FORNECEDOR"}, {17, 64, "FONE_FORNECEDOR"}, {17, 93, "UF_FORNECEDOR"},
     {17, 103, "IE_FORNECEDOR"}, {17, 150, "HORA_ENTRADA"}},
    {{0, 2, "CODIGO_MATERIAL"}, {0, 14, "DESCRICAO", "c40"}, {0, 89, "UNIDADE_ENTRADA"},
     {0, 100, "QUANTIDADE_UND", "m:00#.###;pos"}, {0, 120, "VALOR_UNITARIO", kValorPos},
     {0, 140, "VALOR_TOTAL", kValorPos}, {0, 153, "ALIQUOTA_ICMS", "m:#0.0;pos"}},
    {{57, 17, "BASE_CALCULO_ICMS", kMoeda}, {57, 50, "VALOR_ICMS", kMoeda}, {57, 85, "\"0,00\""},
     {57, 115, "\"0,00\""}, {57, 145, "TOTAL_PRODUTOS", kValor}, {59, 17, "FRETE", kMoeda}, {59, 50, "\"0,00\""},
     {59, 85, "\"0,00\""}, {59, 115, "VALOR_IPI", kMoeda}, {59, 145, "VALOR_TOTAL", kValor},
     {63, 3, "RAZAO_SOCIAL_TRANSPORTADORA"}, {63, 99, "TIPO_FRETE"}, {63, 107, "PLACA_CAMINHAO", "f:C"},
     {63, 133, "CGC_TRANSPORTADORA", "doc"}, {65, 2, "ENDERECO_TRANSPORTADORA"}, {65, 96, "CIDADE_TRANSPORTADORA"},
     {65, 126, "UF_TRANSPORTADORA"}, {65, 133, "IE_TRANSPORTADORA"}, {67, 11, "QUANTIDADE_VOLUMES"},
     {67, 23, "ESPECIE_VOLUMES"}, {67, 125, "PESO_BRUTO", kValor}, {67, 149, "PESO_LIQUIDO", kValor}},
    Estrelas({{57, 17, "********"}, {57, 50, "********"}, {57, 85, "********"}, {57, 115, "********"},
              {57, 145, "********"}, {59, 17, "********"}, {59, 50, "********"}, {59, 85, "********"},
              {59, 115, "********"}, {59, 145, "********"}, {63, 2, "********"}, {63, 99, "*"},
              {63, 107, "********"}, {63, 133, "********"}, {65, 2, "********"}, {65, 96, "********"},
              {65, 126, "**"}, {65, 133, "********"}, {67, 5, "********"}, {67, 23, "********"},
              {67, 126, "********"}, {67, 151, "********"}}),
    false,
};

const TContinuo kCordavin = {
    165, true, 27, 24, 10,
    {{3, 122, "\"XX\""}, {1, 147, "NOTA_ENTRADA", "m:000000;f:E"}, {81, 147, "NOTA_ENTRADA", "m:000000;f:E"},
     {9, 2, "DESCRICAO_NATUREZA_OPERACAO", "c40;f:V"}, {9, 48, "CODIGO_NATUREZA_OPERACAO"},
     {13, 3, "RAZAO_SOCIAL_FORNECEDOR"}, {13, 104, "CGC_FORNECEDOR", "doc"}, {13, 150, "DATA_EMISSAO"},
     {16, 3, "ENDERECO_FORNECEDOR"}, {16, 119, "CEP_FORNECEDOR"}, {16, 150, "DATA_ENTRADA"},
     {19, 3, "CIDADE_FORNECEDOR"}, {19, 66, "FONE_FORNECEDOR"}, {19, 95, "UF_FORNECEDOR"},
     {19, 103, "IE_FORNECEDOR"}, {19, 150, "HORA_ENTRADA"}},
    {{0, 1, "CODIGO_MATERIAL"}, {0, 10, "DESCRICAO", "c40"}, {0, 75, "UNIDADE_ENTRADA"},
     {0, 79, "QUANTIDADE_UND", "m:00#.###;pos"}, {0, 88, "VALOR_UNITARIO", kValorPos},
     {0, 110, "VALOR_TOTAL", kValorPos}, {0, 132, "ALIQUOTA_ICMS", "m:#0.0;pos"}},
    {{53, 18, "BASE_CALCULO_ICMS", kMoeda}, {53, 45, "VALOR_ICMS", kMoeda}, {53, 80, "\"0,00\""},
     {53, 110, "\"0,00\""}, {53, 145, "TOTAL_PRODUTOS", kValor}, {56, 19, "FRETE", kMoeda}, {56, 45, "\"0,00\""},
     {56, 80, "\"0,00\""}, {56, 110, "VALOR_IPI", kMoeda}, {56, 145, "VALOR_TOTAL", kValor},
     {60, 3, "RAZAO_SOCIAL_TRANSPORTADORA"}, {60, 92, "TIPO_FRETE"}, {60, 98, "PLACA_CAMINHAO", "f:C"},
     {60, 135, "CGC_TRANSPORTADORA", "doc"}, {62, 3, "ENDERECO_TRANSPORTADORA"}, {62, 80, "CIDADE_TRANSPORTADORA"},
     {62, 119, "UF_TRANSPORTADORA"}, {62, 133, "IE_TRANSPORTADORA"}, {65, 11, "QUANTIDADE_VOLUMES"},
     {65, 23, "ESPECIE_VOLUMES"}, {65, 117, "PESO_BRUTO", kValor}, {65, 145, "PESO_LIQUIDO", kValor}},
    Estrelas({{53, 18, "********"}, {53, 45, "********"}, {53, 80, "********"}, {53, 110, "********"},
              {53, 145, "********"}, {56, 19, "********"}, {56, 45, "********"}, {56, 80, "********"},
              {56, 110, "********"}, {56, 145, "********"}, {60, 2, "********"}, {60, 92, "*"},
              {60, 98, "********"}, {60, 133, "********"}, {62, 3, "********"}, {62, 80, "********"},
              {62, 119, "**"}, {62, 133, "********"}, {65, 5, "********"}, {65, 23, "********"},
              {65, 117, "********"}, {65, 145, "********"}}),
    false,
};

const TContinuo kWastoren = {
    165, false, 25, 25, 11,
    {{2, 122, "\"XX\""}, {3, 147, "NOTA_ENTRADA", "m:000000;f:E"}, {83, 147, "NOTA_ENTRADA", "m:000000;f:E"},
     {9, 3, "DESCRICAO_NATUREZA_OPERACAO", "c40"}, {9, 55, "CODIGO_NATUREZA_OPERACAO"},
     {12, 3, "RAZAO_SOCIAL_FORNECEDOR"}, {12, 108, "CGC_FORNECEDOR", "doc"}, {12, 150, "DATA_EMISSAO"},
     {14, 3, "ENDERECO_FORNECEDOR"}, {14, 119, "CEP_FORNECEDOR"}, {14, 150, "DATA_ENTRADA"},
     {16, 3, "CIDADE_FORNECEDOR"}, {16, 64, "FONE_FORNECEDOR"}, {16, 93, "UF_FORNECEDOR"},
     {16, 103, "IE_FORNECEDOR"}, {16, 150, "HORA_ENTRADA"}},
    {{0, 2, "CODIGO_MATERIAL"}, {0, 14, "DESCRICAO", "c40"}, {0, 89, "UNIDADE_ENTRADA"},
     {0, 61, "QUANTIDADE_UND", "m:00#.###;pos"}, {0, 120, "VALOR_UNITARIO", kValorPos},
     {0, 140, "VALOR_TOTAL", kValorPos}, {0, 153, "ALIQUOTA_ICMS", "m:#0.0;pos"}},
    {{52, 19, "BASE_CALCULO_ICMS", kMoeda}, {52, 50, "VALOR_ICMS", kMoeda}, {52, 85, "\"0,00\""},
     {52, 115, "\"0,00\""}, {52, 145, "TOTAL_PRODUTOS", kValor}, {54, 19, "FRETE", kMoeda}, {54, 50, "\"0,00\""},
     {54, 85, "\"0,00\""}, {54, 115, "VALOR_IPI", kMoeda}, {54, 145, "VALOR_TOTAL", kValor},
     {58, 3, "RAZAO_SOCIAL_TRANSPORTADORA"}, {58, 99, "TIPO_FRETE"}, {58, 107, "PLACA_CAMINHAO", "f:C"},
     {58, 133, "CGC_TRANSPORTADORA", "doc"}, {60, 2, "ENDERECO_TRANSPORTADORA"}, {60, 100, "CIDADE_TRANSPORTADORA"},
     {60, 132, "UF_TRANSPORTADORA"}, {60, 138, "IE_TRANSPORTADORA"}, {62, 11, "QUANTIDADE_VOLUMES"},
     {62, 23, "ESPECIE_VOLUMES"}, {62, 125, "PESO_BRUTO", kValor}, {62, 149, "PESO_LIQUIDO", kValor},
     {69, 108, "NOTA_ENTRADA", "m:000000"}},
    Estrelas({{52, 19, "********"}, {52, 50, "********"}, {52, 85, "********"}, {52, 115, "********"},
              {52, 145, "********"}, {54, 19, "********"}, {54, 50, "********"}, {54, 85, "********"},
              {54, 115, "********"}, {54, 145, "********"}, {58, 2, "********"}, {58, 99, "*"},
              {58, 107, "********"}, {58, 133, "********"}, {60, 2, "********"}, {60, 96, "********"},
              {60, 126, "**"}, {60, 133, "********"}, {62, 5, "********"}, {62, 23, "********"},
              {62, 125, "********"}, {62, 149, "********"}}),
    true,
};

// Prints each row of the header query as a note of its own, with the layout P. The callbacks below
// hold P by reference, so it must outlive the call; the callers pass constants that live as long
// as the program. RDprint must not be null.
void ImprimeContinuo(const TContinuo& P, TComponent* Owner, TRDprint* RDprint, double Chave) {
    // The dispatch comes before any query or printer setting made here. Its outcome is not read,
    // so if it returns, the layout P is printed; only an exception stops the run at this point.
    DespachaPlantaQuenvar(Owner, RDprint, Chave, EmpresaDaNota(Chave, kTag, true));
    TRDprint& rd = *RDprint;
    std::unique_ptr<TQuery, TComponentFree> cab(
        AbreConsultaNota(Owner, SqlCabecalho({kTag, TContraparte::Cliente, true}), Chave));
    rd.FonteTamanhoPadrao = TFonteTamanho::S20cpp;
    rd.TamanhoQteColunas = P.Colunas;
    rd.TamanhoQteLinhas = 88;
    rd.TamanhoQteLPP = TLinhasPorPolegada::Oito;
    rd.UsaGerenciadorImpr = P.Gerenciador;
    // Keys of the notes printed so far. They are handed over together at the end, so an exception
    // on a later note means none of them reaches FechaContinuo.
    std::vector<double> marcar;
    try {
        rd.Abrir();
        // There is no step in the loop head because the page break depends on whether another note
        // follows. With no header row, no page is printed.
        for (cab->First(); !cab->Eof();) {
            double chave = cab->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->AsFloat();
            ImprimeTabela(rd, cab.get(), P.Cabecalho);
            // Opened for this row's key and freed at the end of each pass. It is declared before
            // f, so it outlives the callbacks that refer to it.
            std::unique_ptr<TQuery, TComponentFree> itens(
                AbreConsultaNota(Owner, SqlItens({kTag, true}), chave));
            TFluxoContinuo f;
            f.L0 = P.L0;
            f.M = P.M;
            f.ColunaObservacao = P.ColunaObs;
            // The first header was printed directly above; this gives the engine the same table
            // for the pages it starts itself.
            f.Cabecalho = [&] { ImprimeTabela(rd, cab.get(), P.Cabecalho); };
            f.Asteriscos = [&] { ImprimeMarcas(rd, P.Asteriscos); };
            // The engine moves this same query and the callback prints whatever row it stands on,
            // so the callback must not move it as well.
            f.Item = [&](int linha) { ImprimeTabela(rd, itens.get(), P.Item, linha); };
            ExecutaFluxoContinuo(rd, *itens, cab->FieldByName("OBSERVACOES")->AsString(), f);
            // The footer waits until the flow has returned, so the totals land on the page where
            // the items end. It must also come before cab->Next(), as it reads this note's row.
            ImprimeTabela(rd, cab.get(), P.Rodape);
            marcar.push_back(chave);
            cab->Next();
            // A new page is asked for only between notes: two notes give one break here, and the
            // last leaves no blank form.
            if (!cab->Eof()) rd.Novapagina();
        }
    } catch (...) {
        // Abrir is inside the try, so a failure there also comes through here. The bare throw
        // passes on the original exception after the printer is closed.
        RegraSetup(rd);
        rd.Fechar();
        throw;
    }
    FechaContinuo(rd, marcar, kTag);
}

}  // namespace

// The three public functions differ only in the layout they pass, so a change in ImprimeContinuo
// reaches all three forms.
void ImprimeNotaEntradaQuenvarContinuo(TComponent* Owner, TRDprint* RDprint, double SequencialNotaEntrada) {
    ImprimeContinuo(kContinuo, Owner, RDprint, SequencialNotaEntrada);
}

void ImprimeNotaEntradaQuenvarCordavin(TComponent* Owner, TRDprint* RDprint, double SequencialNotaEntrada) {
    ImprimeContinuo(kCordavin, Owner, RDprint, SequencialNotaEntrada);
}

void ImprimeNotaEntradaQuenvarWastoren(TComponent* Owner, TRDprint* RDprint, double SequencialNotaEntrada) {
    ImprimeContinuo(kWastoren, Owner, RDprint, SequencialNotaEntrada);
}
