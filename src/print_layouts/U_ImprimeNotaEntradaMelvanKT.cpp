// MelvanKT's one-page form. An invoice not printed yet shows, on paper, the company's next free
// inbound-invoice number; the invoice keeps its stored number, and once printed (USO_INTERNO
// 'I') it shows that stored number.

#include <memory>

#include "src/core/Rotinas.h"
#include "src/core/U_KODRU.h"
#include "src/print_layouts/U_Impressao_Frame.h"
#include "src/print_layouts/U_Impressao_Nota_Entrada.h"

using namespace impressao;

namespace {

// Prints a single page whose invoice number is worked out here instead of being read through the
// position tables. The header query decides between the stored number and a freshly computed one,
// and that value is printed at the top and again at the foot. Items and observations have fixed
// areas, so an invoice with too many items is refused before the first line is printed.
const char* const kTag = "/*PRG #7591*/";
const char* const kValor = "m:###,###,##0.00;r10";
const char* const kValorPos = "m:###,###,##0.00;r10;pos";
const char* const kMoeda = "m:###,###,##0.00";

// NOTA_ENTRADA is absent here and in kRodape on purpose of the number rule: adding it to a table
// would print the stored number even for an invoice not printed yet.
const std::vector<TPosicao> kCabecalho = {
    {4, 124, "\"XX\""},
    {9, 2, "DESCRICAO_NATUREZA_OPERACAO", "c40"},
    {9, 49, "CODIGO_NATUREZA_OPERACAO"},
    {12, 2, "RAZAO_SOCIAL_FORNECEDOR"},
    {12, 104, "CGC_FORNECEDOR", "doc"},
    {12, 148, "DATA_EMISSAO"},
    {14, 4, "ENDERECO_FORNECEDOR"},
    {14, 124, "CEP_FORNECEDOR"},
    {14, 148, "DATA_ENTRADA"},
    {16, 4, "CIDADE_FORNECEDOR"},
    {16, 66, "FONE_FORNECEDOR"},
    {16, 95, "UF_FORNECEDOR"},
    {16, 106, "IE_FORNECEDOR"},
};

const std::vector<TPosicao> kItem = {
    {0, 2, "CODIGO_MATERIAL"},
    {0, 12, "DESCRICAO", "c40"},
    {0, 81, "UNIDADE_ENTRADA"},
    {0, 87, "QUANTIDADE_UND", "m:00#.###;pos"},
    {0, 100, "VALOR_UNITARIO", kValorPos},
    {0, 120, "VALOR_TOTAL", kValorPos},
    {0, 136, "ALIQUOTA_ICMS", "m:#0.0;pos"},
};

const std::vector<TPosicao> kRodape = {
    {39, 12, "BASE_CALCULO_ICMS", kMoeda},
    {39, 44, "VALOR_ICMS", kMoeda},
    {39, 80, "\"0,00\""},
    {39, 110, "\"0,00\""},
    {39, 138, "TOTAL_PRODUTOS", kValor},
    {41, 12, "FRETE", kMoeda},
    {41, 44, "\"0,00\""},
    {41, 80, "\"0,00\""},
    {41, 110, "VALOR_IPI", kMoeda},
    {41, 138, "VALOR_TOTAL", kValor},
    {44, 2, "RAZAO_SOCIAL_TRANSPORTADORA", "semacento"},
    {44, 99, "TIPO_FRETE"},
    {44, 102, "PLACA_CAMINHAO", "f:C"},
    {44, 128, "CGC_TRANSPORTADORA", "doc"},
    {46, 2, "ENDERECO_TRANSPORTADORA"},
    {46, 82, "CIDADE_TRANSPORTADORA"},
    {46, 120, "UF_TRANSPORTADORA"},
    {46, 128, "IE_TRANSPORTADORA"},
    {48, 12, "QUANTIDADE_VOLUMES"},
    {48, 20, "ESPECIE_VOLUMES"},
    {48, 116, "PESO_BRUTO", kValor},
    {48, 142, "PESO_LIQUIDO", kValor},
};

// Returns a query that is not open yet; the caller binds its parameters and opens it. It has no
// owner, so the returned unique_ptr alone releases it.
std::unique_ptr<TQuery, TComponentFree> Consulta(const std::string& sql) {
    std::unique_ptr<TQuery, TComponentFree> q(Create<TQuery>(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(sql);
    return q;
}

// The company's next free number, one row per row of its sales parameters: with
// controla_numeracao_nota = 1 among the parameters' species and series, otherwise among species
// 'NF'; only invoices with an origin other than 'D' count. 0 when the company has no parameters.
double ProximoNumero(double Empresa) {
    // The highest number plus one, with NVL turning an empty set into 0: no invoices gives 1, a
    // highest number of 120 gives 121. It only reads, so nothing is reserved and two runs can get
    // the same result.
    auto q = Consulta(std::string("SELECT ") + kTag +
                      " CASE WHEN p.controla_numeracao_nota = 1 THEN"
                      " (SELECT NVL(MAX(n.nota_entrada), 0) + 1 FROM kodru_mat.nota_entrada n"
                      " WHERE n.codigo_empresa = p.codigo_empresa AND n.especie = p.especie AND n.serie = p.serie"
                      " AND n.origem IS NOT NULL AND n.origem <> 'D')"
                      " ELSE (SELECT NVL(MAX(n.nota_entrada), 0) + 1 FROM kodru_mat.nota_entrada n"
                      " WHERE n.codigo_empresa = p.codigo_empresa AND n.especie = 'NF'"
                      " AND n.origem IS NOT NULL AND n.origem <> 'D') END nota_entrada"
                      " FROM kodru_ven.parametros p WHERE p.codigo_empresa = :empresa");
    q->ParamByName("empresa")->SetAsFloat(Empresa);
    q->Open();
    // Uses the first row when the company has several parameter rows.
    return q->Eof() ? 0 : q->FieldByName("nota_entrada")->AsFloat();
}

}  // namespace

void ImprimeNotaEntradaMelvanKT(TComponent* Owner, TRDprint* RDprint, double SequencialNotaEntrada) {
    const double chave = SequencialNotaEntrada;
    TRDprint& rd = *RDprint;
    std::unique_ptr<TQuery, TComponentFree> cab(
        AbreConsultaNota(Owner, SqlCabecalho({kTag, TContraparte::Fornecedor, false}), chave));
    rd.FonteTamanhoPadrao = TFonteTamanho::S20cpp;
    rd.TamanhoQteColunas = 160;
    rd.TamanhoQteLinhas = 66;
    rd.TamanhoQteLPP = TLinhasPorPolegada::Seis;
    rd.UsaGerenciadorImpr = false;
    rd.Abrir();
    if (cab->Eof()) return;
    std::unique_ptr<TQuery, TComponentFree> itens(AbreConsultaNota(Owner, SqlItens({kTag}), chave));
    if (itens->RecordCount() > 13) RecusaExcesso(rd);
    // Computed once and kept, so the top and the foot agree even if another invoice is stored
    // while this one is printing.
    const double numero = cab->FieldByName("USO_INTERNO")->AsString() == "I"
                              ? cab->FieldByName("NOTA_ENTRADA")->AsFloat()
                              : ProximoNumero(cab->FieldByName("CODIGO_EMPRESA")->AsFloat());
    rd.ImpF(4, 144, Mascara("000000", numero), {TFonte::comp12});
    ImprimeTabela(rd, cab.get(), kCabecalho);
    int linha = 19;
    for (itens->First(); !itens->Eof(); itens->Next()) ImprimeTabela(rd, itens.get(), kItem, linha++);
    std::string obs = JuntaLinhas(cab->FieldByName("OBSERVACOES")->AsString());
    rd.Imp(33, 7, Copia(obs, 1, 80));
    rd.Imp(34, 7, Copia(obs, 81, 80));
    rd.Imp(35, 7, Trim(Copia(obs, 161, 80)));
    ImprimeTabela(rd, cab.get(), kRodape);
    // Repeats the computed number at the foot, in the same compressed font as at the top.
    rd.ImpF(62, 144, Mascara("000000", numero), {TFonte::comp12});
    FechaPaginaUnica(rd, chave, kTag);
}
