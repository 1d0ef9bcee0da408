// Drumostal's form with two item areas, goods (types P and M, ten lines a page from line 26)
// and services (type S, up to thirteen a step from line 42), with carried-forward and
// brought-forward subtotals over as many forms as the invoice needs.

#include <memory>

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "src/print_layouts/U_Impressao_Frame.h"
#include "src/print_layouts/U_Impressao_Nota_Entrada.h"

using namespace impressao;

namespace {

// Two item queries, one for goods and one for services, are consumed in a single loop that also
// decides the page breaks. Counters of the remaining rows drive the loop and move in step with the
// query cursors. A page that is not the last gets subtotals and crossed-out footer boxes, and the
// next one opens with the header and the carried sums. Observations, service totals and the footer
// follow the loop, so they land on the last page. The invoice key is handed over for marking after
// all of that has run without an exception.
const char* const kTag = "/*PRG #8153*/";
const char* const kMoeda = "m:###,###,##0.00";
const char* const kValor = "m:###,###,##0.00;r10";

// The row of these entries is 0 because the caller passes the print line to ImprimeTabela, which
// lets one table serve all goods lines.
const std::vector<TPosicao> kItemBem = {
    {0, 1, "CODIGO_MATERIAL", "r5"},
    {0, 11, "DESCRICAO", "c28"},
    {0, 57, "CODIGO_SITUACAO_TRIBUTARIA"},
    {0, 62, "UNIDADE_ENTRADA"},
    {0, 65, "QUANTIDADE_UND", "m:#,##0.00;r7;pos"},
    {0, 74, "VALOR_UNITARIO", "m:###,###,##0.00;r7;pos"},
    {0, 84, "VALOR_TOTAL", "m:###,###,##0.00;r10;pos"},
    {0, 95, "ALIQUOTA_ICMS", "m:#0;pos"},
};

const std::vector<TPosicao> kItemServico = {
    {0, 5, "DESCRICAO", "c28"},
    {0, 50, "QUANTIDADE_UND", "m:#,##0.00;r7;pos"},
    {0, 65, "VALOR_UNITARIO", "m:###,###,##0.00;r7;pos"},
    {0, 74, "VALOR_TOTAL", "m:###,###,##0.00;r10;pos"},
};

const std::vector<TPosicao> kCabecalho = {
    {4, 74, "\"XX\""},
    {3, 86, "NOTA_ENTRADA", "m:000000"},
    {11, 1, "DESCRICAO_NATUREZA_OPERACAO", "c40"},
    {11, 33, "CODIGO_NATUREZA_OPERACAO"},
    {14, 2, "RAZAO_SOCIAL_FORNECEDOR"},
    {14, 63, "CGC_FORNECEDOR", "doc"},
    {14, 86, "DATA_EMISSAO"},
    {16, 2, "ENDERECO_FORNECEDOR"},
    {16, 49, "BAIRRO_FORNECEDOR"},
    {16, 73, "CEP_FORNECEDOR"},
    {16, 86, "DATA_ENTRADA"},
    {18, 2, "CIDADE_FORNECEDOR"},
    {18, 45, "FONE_FORNECEDOR"},
    {18, 59, "UF_FORNECEDOR"},
    {18, 63, "IE_FORNECEDOR"},
};

const std::vector<TPosicao> kUltima = {
    {58, 8, "BASE_CALCULO_ICMS", kMoeda},
    {58, 24, "VALOR_ICMS", kMoeda},
    {58, 50, "\"0,00\""},
    {58, 70, "\"0,00\""},
    {58, 82, "TOTAL_PRODUTOS", kValor},
    {60, 8, "FRETE", kMoeda},
    {60, 24, "\"0,00\""},
    {60, 70, "VALOR_IPI", kMoeda},
    {60, 82, "VALOR_TOTAL", kValor},
    {63, 4, "RAZAO_SOCIAL_TRANSPORTADORA"},
    {63, 56, "TIPO_FRETE"},
    {63, 75, "CGC_TRANSPORTADORA", "doc"},
    {65, 4, "ENDERECO_TRANSPORTADORA"},
    {65, 48, "CIDADE_TRANSPORTADORA"},
    {65, 70, "UF_TRANSPORTADORA"},
    {65, 75, "IE_TRANSPORTADORA"},
    {67, 10, "QUANTIDADE_VOLUMES"},
    {67, 20, "ESPECIE_VOLUMES"},
    {67, 72, "PESO_BRUTO", kValor},
    {67, 85, "PESO_LIQUIDO", kValor},
    {84, 87, "NOTA_ENTRADA", "m:000000"},
};

const std::vector<TMarca> kAnula = {
    {58, 8, "******"}, {58, 24, "******"}, {58, 50, "******"}, {58, 70, "******"}, {58, 82, "******"},
    {60, 8, "******"}, {60, 24, "******"}, {60, 50, "******"}, {60, 70, "******"}, {60, 82, "******"},
    {63, 4, "****************"}, {63, 56, "*"}, {63, 60, "********"}, {63, 75, "********"},
    {65, 4, "****************"}, {65, 48, "****************"}, {65, 70, "**"}, {65, 75, "*********"},
    {67, 10, "***"}, {67, 20, "*****"}, {67, 72, "*******"}, {67, 85, "*******"},
};

// Runs a one-value query for the invoice and returns the column named Coluna, which must match the
// alias in the SQL. A SUM without GROUP BY gives one row even when nothing matches, so the Eof
// branch covers other kinds of query. The query has no owner and is released by the unique_ptr.
double Soma(const std::string& sql, const std::string& Coluna, double Chave) {
    std::unique_ptr<TQuery, TComponentFree> q(Create<TQuery>(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(sql);
    q->ParamByName("SEQUENCIAL_NOTA_ENTRADA")->SetAsFloat(Chave);
    q->Open();
    return q->Eof() ? 0 : q->FieldByName(Coluna)->AsFloat();
}

}  // namespace

void ImprimeNotaEntradaDrumostal(TComponent* Owner, TRDprint* RDprint, double SequencialNotaEntrada) {
    const double chave = SequencialNotaEntrada;
    TRDprint& rd = *RDprint;
    std::unique_ptr<TQuery, TComponentFree> cab(
        AbreConsultaNota(Owner, SqlCabecalho({kTag, TContraparte::Fornecedor, false}), chave));
    rd.TamanhoQteLinhas = 88;
    rd.TamanhoQteColunas = 166;
    rd.TamanhoQteLPP = TLinhasPorPolegada::Oito;
    rd.FonteTamanhoPadrao = TFonteTamanho::S12cpp;
    rd.UsaGerenciadorImpr = true;
    rd.OpcoesPreview.Preview = true;
    rd.Abrir();
    std::unique_ptr<TQuery, TComponentFree> bens, servicos;
    // Stays false when the header query has no row; the closing call then receives an empty list.
    bool marcar = false;
    try {
        if (!cab->Eof()) {
            double numero = cab->FieldByName("NOTA_ENTRADA")->AsFloat();
            ImprimeTabela(rd, cab.get(), kCabecalho);
            TOpcoesItens ob;
            ob.Tag = kTag;
            ob.ClassificacaoPeloProduto = true;
            ob.CodigoClassificacao = true;
            ob.TipoMaterial = true;
            // The two filters split the items between the areas, and an item of a type other than
            // P, M or S is in neither query. The alias M has to exist in the SQL that SqlItens
            // builds.
            ob.FiltroTipo = "M.TIPO_MATERIAL IN ('P','M')";
            bens.reset(AbreConsultaNota(Owner, SqlItens(ob), chave));
            // Copied after ob is complete, so the services query keeps the same tag and
            // classification options and differs in its filter and its description source.
            TOpcoesItens os = ob;
            os.FiltroTipo = "M.TIPO_MATERIAL = 'S'";
            os.DescricaoDoMaterial = true;
            servicos.reset(AbreConsultaNota(Owner, SqlItens(os), chave));
            int bensRestantes = bens->RecordCount(), servicosRestantes = servicos->RecordCount();
            // Remembered before the loop, because servicosRestantes has dropped to 0 by the time
            // the service totals are printed.
            bool temServicos = servicosRestantes > 0;
            int linhaBem = 26, linhaServico = 42, bensNaPagina = 0, servicosNoPasso = 0;
            // Both subtotals run over the whole invoice and are not reset at a page break, so a
            // carried line shows the sum of everything printed so far.
            double subtotalBens = 0, subtotalServicos = 0;
            bens->First();
            servicos->First();
            while (bensRestantes > 0 || servicosRestantes > 0) {
                // Goods step: the last good waits while more than twelve services remain.
                bool esperaUltimoBem = bensRestantes == 1 && servicosRestantes > 12;
                if (bensRestantes > 0 && !esperaUltimoBem) {
                    subtotalBens += bens->FieldByName("VALOR_TOTAL")->AsFloat();
                    std::string tipo = bens->FieldByName("TIPO_MATERIAL")->AsString();
                    if (tipo == "P" || tipo == "M") {
                        ImprimeTabela(rd, bens.get(), kItemBem, linhaBem);
                        ++bensNaPagina;
                    }
                    bens->Next();
                    ++linhaBem;
                    --bensRestantes;
                }
                // Services step. When the last good waits on a page not yet full of goods, the
                // services go first: otherwise neither would ever print.
                bool passo = bensRestantes == 0 || bensNaPagina >= 10 || (esperaUltimoBem && bensNaPagina < 10);
                // Goods keep coming, one a turn, until they run out or the page holds ten, so
                // services and the page break are reached once per page.
                if (!passo) continue;
                servicosNoPasso = 0;
                while (servicosRestantes > 0 && servicosNoPasso < 13) {
                    // Holds back one service while goods remain, so the last service shares a page
                    // with the last goods. With 1 good and 13 services, 12 are printed here and
                    // the thirteenth goes to the next page with the good.
                    if (bensRestantes > 0 && servicosRestantes == 1) break;
                    subtotalServicos += servicos->FieldByName("VALOR_TOTAL")->AsFloat();
                    ImprimeTabela(rd, servicos.get(), kItemServico, linhaServico);
                    servicos->Next();
                    ++linhaServico;
                    ++servicosNoPasso;
                    --servicosRestantes;
                }
                bool continua = bensRestantes > 0 || servicosRestantes > 0;
                // Leaves before the page break, so linhaBem and bensNaPagina still describe the
                // last page when the observations are placed.
                if (!continua) break;
                // A subtotal of zero prints no carry line, for example when no good has been
                // printed yet.
                if (subtotalBens > 0)
                    rd.Imp(linhaBem, 28, "A TRANSPORTAR....    " + Mascara("##,###,##0.00", subtotalBens));
                if (subtotalServicos > 0)
                    rd.Imp(linhaServico, 28, "A TRANSPORTAR....    " + Mascara("##,###,##0.00", subtotalServicos));
                if (temServicos) {
                    rd.Imp(53, 86, "******");
                    rd.Imp(48, 86, "******");
                }
                ImprimeMarcas(rd, kAnula);
                // Printed separately on carried pages; on the last page the same position comes
                // from kUltima.
                rd.Imp(84, 87, NumeroImpresso(numero));
                rd.Novapagina();
                ImprimeTabela(rd, cab.get(), kCabecalho);
                linhaBem = 26;
                linhaServico = 42;
                bensNaPagina = 0;
                if (subtotalBens > 0) {
                    rd.Imp(linhaBem, 2, "DE TRANSPORTE ..... " + Mascara("###,###,##0.00", subtotalBens));
                    bensNaPagina = 1;
                    ++linhaBem;
                }
                if (subtotalServicos > 0) {
                    rd.Imp(linhaServico, 2, "DE TRANSPORTE ..... " + Mascara("###,###,##0.00", subtotalServicos));
                    servicosNoPasso = 1;
                    ++linhaServico;
                }
            }
            TStringList obs;
            obs.SetText(cab->FieldByName("OBSERVACOES")->AsString());
            for (int i = 0; i < obs.Count(); ++i) rd.Imp(26 + bensNaPagina + i, 2, obs[i]);
            if (temServicos) {
                std::string filtro =
                    " FROM KODRU_MAT.ITEM_ENTRADA I, KODRU_MAT.MATERIAL M WHERE M.CODIGO_MATERIAL = I.CODIGO_MATERIAL "
                    "AND M.TIPO_MATERIAL = 'S' AND I.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA";
                // Summed again in the database over all type S items rather than taken from
                // subtotalServicos, so it does not depend on how the pages were split.
                double totalServico = Soma(std::string("SELECT ") + kTag + " SUM(I.VALOR_TOTAL) TOTAL_SERVICO" + filtro, "TOTAL_SERVICO", chave);
                double iss = Soma(std::string("SELECT ") + kTag +
                                      " SUM(NVL(T.IMPOSTO_CREDITADO, 0)) VALOR_ISS FROM KODRU_MAT.TRIBUTACAO_ENTRADA T "
                                      "WHERE T.CODIGO_TIPO_IMPOSTO = 11 AND T.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
                                  "VALOR_ISS", chave);
                rd.Imp(53, 84, Direita(Mascara("###,###,##0.00", totalServico), 10));
                rd.Imp(48, 84, Direita(Mascara("###,###,##0.00", iss), 10));
            }
            ImprimeTabela(rd, cab.get(), kUltima);
            marcar = true;
        }
    } catch (...) {
        // Closes the job before passing the error on; the marking call below is then skipped.
        rd.Fechar();
        throw;
    }
    FechaEMarca(rd, marcar ? std::vector<double>{chave} : std::vector<double>{}, kTag);
}
