// Tormeliza's two forms (the newer adds the IPI columns): the client chosen in the print
// dialog, or its chosen rural property, as recipient; the number given at the first print;
// items carried over pages with "A TRANSPORTAR" and "DE TRANSPORTE" lines.

#include <memory>

#include "platform/rtl/SysUtils.h"
#include "src/print_layouts/U_Impressao_Frame.h"
#include "src/print_layouts/U_Impressao_Nota_Entrada.h"
#include "src/print_layouts/U_Nota_Entrada_Impressao.h"

using namespace impressao;

namespace {

// Each query text built here carries this tag, and it is also handed to the header SQL and to the
// numbering call.
const char* const kTag = "/*PRG# 1688*/";
const char* const kM = "###,###,##0.00";

// Line, column and text of the marks placed on a page that another page follows. They cover the
// totals, carrier and volumes lines, which get real values only on the last page, so a position
// moved in the totals block has to be moved here too.
const std::vector<TMarca> kContinua = {
    {41, 24, "******"}, {41, 52, "******"}, {41, 72, "******"}, {41, 94, "******"}, {41, 114, "******"},
    {43, 24, "******"}, {43, 52, "******"}, {43, 94, "******"}, {43, 114, "******"},
    {46, 24, "****************"}, {46, 109, "***"}, {46, 114, "********"},
    {48, 24, "****************"}, {48, 81, "*******"}, {48, 114, "*********"},
    {50, 30, "***"}, {50, 46, "*****"}, {50, 64, "DIVERSAS"}, {50, 102, "*******"}, {50, 119, "*******"},
    {53, 78, "CODIGO DO POSTO FISCAL: 521-6"},
};

// Only the exact lower-case word counts as null; other text passes through unchanged.
std::string SemNull(const std::string& s) { return s == "null" ? "" : s; }

// A null rate goes through a mask made only of optional digits, while a stored zero goes through
// one with a required digit, so the two cases are formatted differently.
std::string Aliquota(TField* f, int Largura) {
    std::string t = f->IsNull() ? Mascara("###%", 0) : Mascara("0%", f->AsFloat());
    return Direita(t, Largura);
}

// Shared body of both forms. It settles the recipient first, because that decides the header SQL,
// then sets the page and prints each header row through a callback that receives the invoice
// number. Novo changes both the item query and the item columns, and the two must stay in step.
void Imprime(bool Novo, TComponent* Owner, TRDprint* RDprint, double Chave) {
    TRDprint& rd = *RDprint;
    TDadosTela tela = DadosDaTela(Owner, Chave);
    // Zero means that no property was chosen. The dialog stores the value when it is confirmed and
    // sets it back to zero when it is shown or cancelled.
    double propriedadeEscolhida = PropriedadeSelecionadaNotaEntrada();
    bool propriedade = false;
    // The property counts only if its id exists in kodru_coop.propriedade_rural. An id not found
    // there leaves the flag false, and the client is then the recipient in the header, in the
    // document number and in the numbering call alike.
    if (propriedadeEscolhida != 0) {
        std::unique_ptr<TQuery, TComponentFree> pr(Create<TQuery>(Owner));
        pr->DatabaseName = "Data_Base";
        pr->SQL.SetText(std::string("SELECT ") + kTag +
                        " id_propriedade_rural FROM kodru_coop.propriedade_rural WHERE id_propriedade_rural = :propriedade");
        pr->ParamByName("propriedade")->SetAsFloat(propriedadeEscolhida);
        pr->Open();
        propriedade = !pr->Eof();
    }
    std::unique_ptr<TQuery, TComponentFree> cab(Create<TQuery>(Owner));
    cab->DatabaseName = "Data_Base";
    cab->SQL.SetText(SqlCabecalhoCliente(kTag, false, propriedade));
    cab->ParamByName("SEQUENCIAL_NOTA_ENTRADA")->SetAsFloat(Chave);
    cab->ParamByName("CODIGO_CLIENTE")->SetAsFloat(tela.CodigoCliente);
    // Bound under the same flag that shaped the SQL above, so the parameter and the query text
    // have to change together.
    if (propriedade) cab->ParamByName("PROPRIEDADE")->SetAsFloat(propriedadeEscolhida);
    cab->Open();
    // The page size is set before Abrir. At eight lines per inch, 68 lines make 8.5 inches, and
    // the lowest printed line is 64.
    rd.FonteTamanhoPadrao = TFonteTamanho::S17cpp;
    // The form's positions run to column 133: the page is declared wide enough to hold them.
    rd.TamanhoQteColunas = 140;
    rd.TamanhoQteLinhas = 68;
    rd.TamanhoQteLPP = TLinhasPorPolegada::Oito;
    rd.Abrir();
    for (cab->First(); !cab->Eof();) {
      // The number comes in as an argument because on a first print it is not known until the
      // numbering call supplies it. The lambda reads the current row of cab, which is why cab
      // moves on only after the call has returned.
      auto imprime = [&](double numero) {
        std::string sql = std::string("SELECT ") + kTag +
                          " I.QUANTIDADE_UND, I.UNIDADE_ENTRADA, I.VALOR_UNITARIO_ITEM VALOR_UNITARIO, I.VALOR_TOTAL, "
                          "M.CODIGO_MATERIAL, M.NOME, C.CODIGO_NCM, I.CODIGO_SITUACAO_TRIBUTARIA, 0 DESCONTO, "
                          "I.ICMS ALIQUOTA_ICMS";
        // The IPI columns are selected only for the newer form, and the item loop reads them under
        // the same flag.
        if (Novo) sql += ", I.IPI ALIQUOTA_IPI, I.VALOR_IPI";
        // The outer join keeps an item whose material has no fiscal classification. The item
        // sequence breaks ties between equal names, so a reprint lists them in the same order.
        sql += " FROM KODRU_MAT.ITEM_ENTRADA I, KODRU_MAT.MATERIAL M, KODRU_FIS.CLASSIFICACAO_FISCAL C "
               "WHERE M.CODIGO_MATERIAL = I.CODIGO_MATERIAL AND I.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA "
               "AND C.ID_CLASSIFICACAO_FISCAL(+) = M.ID_CLASSIFICACAO_FISCAL ORDER BY M.NOME, I.SEQUENCIAL_ITEM_ENTRADA";
        std::unique_ptr<TQuery, TComponentFree> itens(AbreConsultaNota(Owner, sql, Chave));
        int quantidade = itens->RecordCount();
        // Rounds up to pages of 20 items: 20 items give 1 and 21 give 2. The result only decides
        // whether the page-break test below may fire, so an invoice of 20 items stays on one page.
        int paginas = (quantidade + 19) / 20;
        // Runs once for each page. The flag affects only the postal code: on a continuation page
        // 12345678 is printed as 12345-678, on the first page as stored.
        auto cabecalho = [&](bool continuacao) {
            rd.Imp(3, 130, NumeroImpresso(numero));
            rd.Imp(3, 112, "X");
            rd.Imp(8, 24, Copia(cab->FieldByName("DESCRICAO_NATUREZA_OPERACAO")->AsString(), 1, 25));
            rd.Imp(8, 50, cab->FieldByName("CODIGO_NATUREZA_OPERACAO")->AsString());
            rd.Imp(11, 24, cab->FieldByName("CODIGO_CLIENTE")->AsString() + "- " +
                               cab->FieldByName("RAZAO_SOCIAL_CLIENTE")->AsString());
            std::string doc = cab->FieldByName("CGC_CLIENTE")->AsString();
            // The property's own number replaces the client's only when it is filled in. The flag
            // is tested first, so the field is read only from a query built for a property.
            if (propriedade && !cab->FieldByName("CNPJ_PROPRIEDADE")->AsString().empty())
                doc = cab->FieldByName("CNPJ_PROPRIEDADE")->AsString();
            rd.Imp(11, 101, doc);
            rd.Imp(11, 126, cab->FieldByName("DATA_EMISSAO")->AsString());
            rd.Imp(13, 24, cab->FieldByName("ENDERECO_CLIENTE")->AsString());
            rd.Imp(13, 81, SemNull(cab->FieldByName("BAIRRO_CLIENTE")->AsString()));
            std::string cep = cab->FieldByName("CEP_CLIENTE")->AsString();
            rd.Imp(13, 109, continuacao ? Copia(cep, 1, 5) + "-" + Copia(cep, 6, 3) : cep);
            std::string entrada = cab->FieldByName("DATA_ENTRADA")->AsString();
            rd.Imp(13, 126, Copia(entrada, 1, 10));
            rd.Imp(15, 24, SemNull(cab->FieldByName("CIDADE_CLIENTE")->AsString()));
            rd.Imp(15, 75, cab->FieldByName("FONE_CLIENTE")->AsString());
            rd.Imp(15, 92, SemNull(cab->FieldByName("UF_CLIENTE")->AsString()));
            rd.Imp(15, 102, cab->FieldByName("INSCRICAO_ESTADUAL_CLIENTE")->AsString());
            rd.Imp(15, 126, Copia(entrada, 11, 20));
        };
        cabecalho(false);
        // 18 is the line before the first item, since the loop increments before printing.
        // naPagina counts items only, and deslocamento makes up for the line taken by the
        // carried-over total.
        int linha = 18, naPagina = 0, deslocamento = 0;
        bool pendente = false;
        double transportado = 0;
        for (itens->First(); !itens->Eof(); itens->Next()) {
            ++linha;
            // The break only raises the flag. The line is written when the next item arrives,
            // above that item, which then moves one line down.
            if (pendente && transportado != 0) {
                rd.Imp(linha, 32, "DE TRANSPORTE .....  " + Mascara("###,###,##0.00", transportado));
                deslocamento = 1;
                pendente = false;
                ++linha;
            }
            ++naPagina;
            TQuery* i = itens.get();
            rd.Imp(linha, 24, Direita(Mascara("######", i->FieldByName("CODIGO_MATERIAL")->AsFloat()), 7));
            rd.Imp(linha, 33, Copia(i->FieldByName("NOME")->AsString(), 1, 34));
            // The newer form has these columns further left, which frees columns 127 and 129 for
            // the IPI rate and value.
            rd.Imp(linha, Novo ? 80 : 89, i->FieldByName("CODIGO_SITUACAO_TRIBUTARIA")->AsString());
            rd.Imp(linha, Novo ? 88 : 93, i->FieldByName("UNIDADE_ENTRADA")->AsString());
            rd.Imp(linha, Novo ? 89 : 95, Direita(Mascara("##0.000#", i->FieldByName("QUANTIDADE_UND")->AsFloat()), 10));
            rd.Imp(linha, Novo ? 96 : 107, Direita(Mascara(kM, i->FieldByName("VALOR_UNITARIO")->AsFloat()), 10));
            rd.Imp(linha, Novo ? 111 : 122, Direita(Mascara(kM, i->FieldByName("VALOR_TOTAL")->AsFloat()), 11));
            rd.Imp(linha, Novo ? 123 : 133, Aliquota(i->FieldByName("ALIQUOTA_ICMS"), Novo ? 3 : 5));
            if (Novo) {
                rd.Imp(linha, 127, Aliquota(i->FieldByName("ALIQUOTA_IPI"), 3));
                // Nine characters from column 129 end at 137, within the 140 columns declared for
                // the page.
                rd.Imp(linha, 129, Direita(Mascara("###,##0.00", i->FieldByName("VALOR_IPI")->AsFloat()), 9));
            }
            // Added after the item is printed and not reset at a page break, so it is the running
            // total of the invoice: 1,900.00 on page one and 900.00 on page two carry 2,800.00.
            transportado += i->FieldByName("VALOR_TOTAL")->AsFloat();
            // A full page breaks whenever the invoice needs more than one: 19 items before the
            // first "DE TRANSPORTE" line, 18 after it.
            if (naPagina >= 19 - deslocamento && paginas >= 2) {
                pendente = true;
                ++linha;
                rd.Imp(linha, 32, "A TRANSPORTAR....    " + Mascara("##,###,##0.00", transportado));
                // The marks and the lower number belong to the page being left, so they go out
                // before Novapagina. The header and the line counter are then set up again for the
                // new page.
                ImprimeMarcas(rd, kContinua);
                rd.Imp(64, 124, NumeroImpresso(numero));
                rd.Novapagina();
                cabecalho(true);
                linha = 18;
                naPagina = 0;
            }
        }
        // From here on everything lands on the last page only. Three slices of 80 characters are
        // printed, so text after character 240 does not appear.
        std::string obs = cab->FieldByName("OBSERVACOES_CORPO")->AsString();
        rd.Imp(36, 33, Copia(obs, 1, 80));
        rd.Imp(37, 33, Copia(obs, 81, 80));
        rd.Imp(38, 33, Trim(Copia(obs, 161, 80)));
        auto m = [&](const char* campo, int largura) {
            return Direita(Mascara("###,###,##0.00", cab->FieldByName(campo)->AsFloat()), largura);
        };
        rd.Imp(41, 24, m("BASE_ICMS", 15));
        rd.Imp(41, 41, m("IMPOSTO_ICMS", 15));
        // The zeros in this block are fixed text and not read from the invoice.
        rd.Imp(41, 72, "0,00");
        rd.Imp(41, 94, "0,00");
        rd.Imp(41, 105, m("TOTAL_PRODUTOS", 21));
        rd.Imp(43, 24, m("FRETE", 15));
        rd.Imp(43, 52, "0,00");
        rd.Imp(43, 94, "0,00");
        rd.Imp(43, 105, m("VALOR_TOTAL", 21));
        rd.Imp(46, 24, cab->FieldByName("RAZAO_SOCIAL_TRANSPORTADORA")->AsString());
        rd.Imp(46, 91, cab->FieldByName("TIPO_FRETE")->AsString());
        rd.Imp(46, 109, cab->FieldByName("UF_TRANSPORTADORA")->AsString());
        rd.Imp(46, 114, cab->FieldByName("CGC_TRANSPORTADORA")->AsString());
        rd.Imp(48, 24, cab->FieldByName("ENDERECO_TRANSPORTADORA")->AsString());
        rd.Imp(48, 81, cab->FieldByName("CIDADE_TRANSPORTADORA")->AsString());
        rd.Imp(50, 30, cab->FieldByName("QUANTIDADE_VOLUMES")->AsString());
        rd.Imp(50, 46, cab->FieldByName("ESPECIE_VOLUMES")->AsString());
        rd.Imp(50, 102, Direita(Mascara("#,##0.000", cab->FieldByName("PESO_BRUTO")->AsFloat()), 9));
        rd.Imp(50, 119, Direita(Mascara("#,##0.000", cab->FieldByName("PESO_LIQUIDO")->AsFloat()), 9));
        rd.Imp(53, 78, "CODIGO DO POSTO FISCAL: 521-6");
        rd.Imp(64, 124, NumeroImpresso(numero));
        return true;
      };
        // An empty USO_INTERNO marks a first print: the numbering call supplies the number and
        // runs the callback. Otherwise the invoice is printed again under the number it already
        // has.
        if (cab->FieldByName("USO_INTERNO")->AsString().empty())
            NumeraPrimeiraImpressao(NumeracaoSequenciaSaida(tela.Nota, Chave, cab->FieldByName("CODIGO_EMPRESA")->AsFloat(), kTag,
                                                            propriedade ? propriedadeEscolhida : 0),
                                    imprime);
        else
            imprime(cab->FieldByName("NOTA_ENTRADA")->AsFloat());
        cab->Next();
        // The page is fed only when another row follows, so no blank page comes out at the end.
        if (!cab->Eof()) rd.Novapagina();
    }
    cab->Close();
    rd.Fechar();
}

}  // namespace

void ImprimeNotaEntradaTormeliza(TComponent* Owner, TRDprint* RDprint, double SequencialNotaEntrada) {
    Imprime(false, Owner, RDprint, SequencialNotaEntrada);
}

void ImprimeNotaEntradaTormelizaNovo(TComponent* Owner, TRDprint* RDprint, double SequencialNotaEntrada) {
    Imprime(true, Owner, RDprint, SequencialNotaEntrada);
}
