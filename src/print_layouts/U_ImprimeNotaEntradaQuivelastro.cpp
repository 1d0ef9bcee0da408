// Quivelastro's form: the printer set-up first, the number given at the first print, the
// client and fallback carrier the screen set, 14 item lines a page with carry-over lines.

#include <memory>

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "src/print_layouts/U_Impressao_Frame.h"
#include "src/print_layouts/U_Impressao_Nota_Entrada.h"

using namespace impressao;

namespace {

// Used for the brought-forward subtotal and, through the helper m, for the money totals.
const char* const kM = "###,###,##0.00";
// Items take lines 22 to 35 (a started page: the brought-forward line on 23, items from 24);
// the observations follow and must end above the totals block on line 42.
const int kItensPorPagina = 14;
// Only the check on the observations reads this. The totals are printed at literal lines, so
// changing the constant does not move them.
const int kLinhaTotais = 42;

const std::vector<TMarca> kAnula = {
    {42, 8, "******"}, {42, 24, "******"}, {42, 50, "******"}, {42, 70, "******"}, {42, 82, "******"},
    {44, 8, "******"}, {44, 24, "******"}, {44, 50, "******"}, {44, 70, "******"}, {44, 82, "******"},
    {47, 4, "****************"}, {47, 58, "***"}, {47, 60, "********"}, {47, 75, "***"},
    {49, 4, "****************"}, {49, 48, "****************"}, {49, 71, "***"}, {49, 75, "*********"},
    {51, 10, "***"}, {51, 20, "*****"}, {51, 72, "*******"}, {51, 85, "*******"},
};

}  // namespace

void ImprimeNotaEntradaQuivelastro(TComponent* Owner, TRDprint* RDprint, double SequencialNotaEntrada) {
    const double chave = SequencialNotaEntrada;
    TRDprint& rd = *RDprint;
    // Read before the query is built, because it supplies the client and carrier bound below and
    // later the Nota used for numbering.
    TDadosTela tela = DadosDaTela(Owner, chave);
    std::unique_ptr<TQuery, TComponentFree> cab(Create<TQuery>(Owner));
    cab->DatabaseName = "Data_Base";
    cab->SQL.SetText(SqlCabecalhoCliente("", true, false));
    cab->ParamByName("SEQUENCIAL_NOTA_ENTRADA")->SetAsFloat(chave);
    cab->ParamByName("CODIGO_CLIENTE")->SetAsFloat(tela.CodigoCliente);
    cab->ParamByName("TRANSPORTADORA")->SetAsFloat(tela.SequencialTransportadora);
    cab->Open();
    // 66 lines at 6 per inch make an 11-inch page; the fixed lines below count on that.
    rd.FonteTamanhoPadrao = TFonteTamanho::S12cpp;
    rd.TamanhoQteLPP = TLinhasPorPolegada::Seis;
    rd.TamanhoQteLinhas = 66;
    rd.TamanhoQteColunas = 166;
    rd.UsaGerenciadorImpr = true;
    rd.Abrir();
    // A false answer from the set-up is handled here, before the first line is printed and before
    // a number can be taken.
    if (!rd.Setup()) AbortaSilencioso();
    for (cab->First(); !cab->Eof();) {
      // The form prints no number: it is laid out and checked first, and only a form that fits
      // is numbered, so a refused one takes no number.
      auto imprime = [&] {
        // Owned by the lambda, so the items query is freed when the form is laid out, also when it
        // is refused.
        std::unique_ptr<TQuery, TComponentFree> itens(Create<TQuery>(Owner));
        itens->DatabaseName = "Data_Base";
        // The outer join keeps a material that has no fiscal classification, while an item without
        // its material drops out. The second sort key fixes the order of items with equal names.
        // The aliases are the names the print loop reads.
        itens->SQL.SetText(
            "SELECT I.CODIGO_MATERIAL, M.NOME, I.CODIGO_SITUACAO_TRIBUTARIA, I.UNIDADE_ENTRADA, I.QUANTIDADE_UND, "
            "I.VALOR_UNITARIO_ITEM VALOR_UNITARIO, I.VALOR_TOTAL, I.ICMS ALIQUOTA_ICMS "
            "FROM KODRU_MAT.ITEM_ENTRADA I, KODRU_MAT.MATERIAL M, KODRU_FIS.CLASSIFICACAO_FISCAL C "
            "WHERE M.CODIGO_MATERIAL = I.CODIGO_MATERIAL AND C.ID_CLASSIFICACAO_FISCAL(+) = M.ID_CLASSIFICACAO_FISCAL "
            "AND I.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada ORDER BY M.NOME, I.SEQUENCIAL_ITEM_ENTRADA");
        itens->ParamByName("sequencial_nota_entrada")->SetAsFloat(chave);
        itens->Open();
        // The count lets the loop know whether items remain without moving the cursor. With
        // exactly 14 items the page fills but none remain, so no carry-over page is started; with
        // 15 the break comes after the fourteenth.
        int quantidade = itens->RecordCount();
        // Called at the start and again after each page break. It reads the current row of cab, so
        // cab must not move until imprime has returned.
        auto cabecalho = [&] {
            rd.Imp(2, 75, "XX");
            // Cut to 25 characters, which ends on column 25 and stays clear of the code at column
            // 33.
            rd.Imp(7, 1, Copia(cab->FieldByName("DESCRICAO_NATUREZA_OPERACAO")->AsString(), 1, 25));
            rd.Imp(7, 33, cab->FieldByName("CODIGO_NATUREZA_OPERACAO")->AsString());
            rd.Imp(10, 2, cab->FieldByName("RAZAO_SOCIAL_CLIENTE")->AsString());
            rd.Imp(10, 63, cab->FieldByName("CGC_CLIENTE")->AsString());
            rd.Imp(10, 86, cab->FieldByName("DATA_EMISSAO")->AsString());
            rd.Imp(12, 2, cab->FieldByName("ENDERECO_CLIENTE")->AsString());
            rd.Imp(12, 48, cab->FieldByName("BAIRRO_CLIENTE")->AsString());
            rd.Imp(12, 73, cab->FieldByName("CEP_CLIENTE")->AsString());
            // Keeps the first ten characters, so a time after the date is not printed.
            rd.Imp(12, 86, Copia(cab->FieldByName("DATA_ENTRADA")->AsString(), 1, 10));
            rd.Imp(14, 2, cab->FieldByName("CIDADE_CLIENTE")->AsString());
            rd.Imp(14, 45, cab->FieldByName("FONE_CLIENTE")->AsString());
            rd.Imp(14, 59, cab->FieldByName("UF_CLIENTE")->AsString());
            rd.Imp(14, 63, cab->FieldByName("INSCRICAO_ESTADUAL_CLIENTE")->AsString());
        };
        cabecalho();
        int linha = 21, naPagina = 0, restantes = quantidade;
        bool continua = false;
        double subtotal = 0;
        int limite = kItensPorPagina;
        for (itens->First(); !itens->Eof(); itens->Next()) {
            ++linha;
            if (continua && subtotal != 0) {
                rd.Imp(linha, 1, "DE TRANSPORTE .....  " + Mascara(kM, subtotal));
                continua = false;
                limite = kItensPorPagina - 1;
                ++linha;
            }
            ++naPagina;
            --restantes;
            TQuery* i = itens.get();
            rd.Imp(linha, 1, Direita(i->FieldByName("CODIGO_MATERIAL")->AsString(), 5));
            rd.Imp(linha, 7, Copia(i->FieldByName("NOME")->AsString(), 1, 35));
            rd.Imp(linha, 48, i->FieldByName("CODIGO_SITUACAO_TRIBUTARIA")->AsString());
            rd.Imp(linha, 52, i->FieldByName("UNIDADE_ENTRADA")->AsString());
            rd.Imp(linha, 55, Direita(Mascara("00#.###", i->FieldByName("QUANTIDADE_UND")->AsFloat()), 6));
            rd.Imp(linha, 65, Direita(Mascara(",##0.0000", i->FieldByName("VALOR_UNITARIO")->AsFloat()), 10));
            rd.Imp(linha, 79, Direita(Mascara(",##0.00", i->FieldByName("VALOR_TOTAL")->AsFloat()), 11));
            rd.Imp(linha, 91, Direita(Mascara("0%", i->FieldByName("ALIQUOTA_ICMS")->AsFloat()), 6));
            // Runs over the whole note and is not reset at a page break. If page one adds up to
            // 100 and page two to 50, the second carry-over line shows 150.
            subtotal += i->FieldByName("VALOR_TOTAL")->AsFloat();
            // A full page is left for the next one while items remain.
            if (naPagina >= limite && restantes > 0) {
                continua = true;
                ++linha;
                rd.Imp(linha, 28, "A TRANSPORTAR....    " + Mascara("##,###,##0.00", subtotal));
                // The stars belong to the page being left, so they must be printed before
                // Novapagina.
                ImprimeMarcas(rd, kAnula);
                rd.Novapagina();
                cabecalho();
                linha = 22;
                naPagina = 0;
                limite = kItensPorPagina;
            }
        }
        TStringList obs;
        obs.SetText(cab->FieldByName("OBSERVACOES_CORPO")->AsString());
        // The observations follow the last item and must end above the totals block: a fiscal
        // form that cannot hold them all is refused rather than printed without some of them.
        if (linha + obs.Count() >= kLinhaTotais) RecusaExcesso(rd);
        for (int k = 0; k < obs.Count(); ++k) rd.Imp(++linha, 20, obs[k]);
        // Reads from the current header row, applies the shared mask and then the width given for
        // the place on the form.
        auto m = [&](const char* campo, int largura) {
            return Direita(Mascara(kM, cab->FieldByName(campo)->AsFloat()), largura);
        };
        // Reached once per form, after the last item, so these figures fill the lines that kAnula
        // stars out on earlier pages. The 0,00 entries are fixed text and do not come from the
        // query.
        rd.Imp(42, 8, m("BASE_ICMS", 12));
        rd.Imp(42, 24, m("IMPOSTO_ICMS", 11));
        rd.Imp(42, 50, "0,00");
        rd.Imp(42, 70, "0,00");
        rd.Imp(42, 80, m("TOTAL_PRODUTOS", 16));
        rd.Imp(44, 8, m("FRETE", 12));
        rd.Imp(44, 24, "0,00");
        rd.Imp(44, 50, "0,00");
        rd.Imp(44, 70, "0,00");
        rd.Imp(44, 80, m("VALOR_TOTAL", 16));
        rd.Imp(47, 4, cab->FieldByName("RAZAO_SOCIAL_TRANSPORTADORA")->AsString());
        rd.Imp(47, 58, cab->FieldByName("TIPO_FRETE")->AsString());
        rd.Imp(47, 75, cab->FieldByName("CGC_TRANSPORTADORA")->AsString());
        rd.Imp(49, 4, cab->FieldByName("ENDERECO_TRANSPORTADORA")->AsString());
        rd.Imp(49, 48, cab->FieldByName("CIDADE_TRANSPORTADORA")->AsString());
        rd.Imp(49, 71, cab->FieldByName("UF_TRANSPORTADORA")->AsString());
        rd.Imp(49, 75, cab->FieldByName("INSCRICAO_ESTADUAL_TRANSP")->AsString());
        rd.Imp(51, 10, cab->FieldByName("QUANTIDADE_VOLUMES")->AsString());
        rd.Imp(51, 20, cab->FieldByName("ESPECIE_VOLUMES")->AsString());
        rd.Imp(51, 72, Direita(Mascara("#,##0.000", cab->FieldByName("PESO_BRUTO")->AsFloat()), 11));
        rd.Imp(51, 85, Direita(Mascara("#,##0.000", cab->FieldByName("PESO_LIQUIDO")->AsFloat()), 11));
      };
        imprime();
        // A row with text in USO_INTERNO is printed but takes no number. The company is read from
        // the same row, so this has to stay before cab->Next().
        if (cab->FieldByName("USO_INTERNO")->AsString().empty())
            NumeraPrimeiraImpressao(NumeracaoSequenciaSaida(tela.Nota, chave, cab->FieldByName("CODIGO_EMPRESA")->AsFloat(), "", 0),
                                    [](double) { return true; });
        cab->Next();
        // Breaks the page only when another header row follows, so the run does not end on an
        // empty form.
        if (!cab->Eof()) rd.Novapagina();
    }
    cab->Close();
    rd.Fechar();
}
