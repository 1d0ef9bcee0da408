// MelvanKT's one-page form. An invoice printed for the first time without a number of its own
// gets the company's next free invoice number; it is drawn under a lock and stored with the
// printed mark, in one transaction, so two first prints never show the same number. A number
// the invoice holds is printed and kept.

#include <memory>

#include "src/core/Rotinas.h"
#include "src/core/U_KODRU.h"
#include "src/print_layouts/U_Impressao_Frame.h"
#include "src/print_layouts/U_Impressao_Nota_Entrada.h"

using namespace impressao;

namespace {

const char* const kTag = "/*PRG #7591*/";
const char* const kValor = "m:###,###,##0.00;r10";
const char* const kValorPos = "m:###,###,##0.00;r10;pos";
const char* const kMoeda = "m:###,###,##0.00";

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

std::unique_ptr<TQuery, TComponentFree> Consulta(const std::string& sql) {
    std::unique_ptr<TQuery, TComponentFree> q(Create<TQuery>(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(sql);
    return q;
}

// The next free number of the company, read under the lock the caller's transaction holds:
// with controla_numeracao_nota = 1 among the parameters' species and series, otherwise among
// species 'NF'; invoices with an origin other than 'D' count, and those this form numbered
// (printed, so their stored number is the one drawn here).
double ProximoNumero(double Empresa) {
    auto trava = Consulta("Begin lock table kodru_ven.parametros in exclusive mode; End;");
    trava->ExecSQL();
    auto par = Consulta(std::string("SELECT ") + kTag +
                        " controla_numeracao_nota, especie, serie FROM kodru_ven.parametros "
                        "WHERE codigo_empresa = :empresa");
    par->ParamByName("empresa")->SetAsFloat(Empresa);
    par->Open();
    bool porSerie = !par->Eof() && par->FieldByName("controla_numeracao_nota")->AsFloat() == 1;
    auto max = Consulta(std::string("SELECT ") + kTag +
                        " NVL(MAX(nota_entrada), 0) + 1 nota_entrada FROM kodru_mat.nota_entrada "
                        "WHERE codigo_empresa = :empresa AND (origem IS NOT NULL AND origem <> 'D' OR uso_interno = 'I') "
                        "AND " + (porSerie ? "especie = :especie AND serie = :serie" : "especie = 'NF'"));
    max->ParamByName("empresa")->SetAsFloat(Empresa);
    if (porSerie) {
        max->ParamByName("especie")->SetAsString(par->FieldByName("especie")->AsString());
        max->ParamByName("serie")->SetAsString(par->FieldByName("serie")->AsString());
    }
    max->Open();
    return max->FieldByName("nota_entrada")->AsFloat();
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
    // The printer set-up comes before anything is drawn: no number is taken, and no lock held,
    // while the user looks at the dialog; a cancelled set-up takes no number.
    RegraSetup(rd);
    if (rd.Abandonado()) {
        rd.Fechar();
        return;
    }
    auto imprime = [&](double numero) {
        rd.ImpF(4, 144, Mascara("000000", numero), {TFonte::comp12});
        ImprimeTabela(rd, cab.get(), kCabecalho);
        int linha = 19;
        for (itens->First(); !itens->Eof(); itens->Next()) ImprimeTabela(rd, itens.get(), kItem, linha++);
        std::string obs = JuntaLinhas(cab->FieldByName("OBSERVACOES")->AsString());
        rd.Imp(33, 7, Copia(obs, 1, 80));
        rd.Imp(34, 7, Copia(obs, 81, 80));
        rd.Imp(35, 7, Trim(Copia(obs, 161, 80)));
        ImprimeTabela(rd, cab.get(), kRodape);
        rd.ImpF(62, 144, Mascara("000000", numero), {TFonte::comp12});
        rd.Novapagina();
    };
    // An invoice printed before, or one that holds its number already, prints the number it
    // holds; only one without a number takes the company's next free one, stored with the mark.
    double guardado = cab->FieldByName("NOTA_ENTRADA")->AsFloat();
    if (cab->FieldByName("USO_INTERNO")->AsString() == "I" || guardado > 0) {
        imprime(guardado);
        FechaEMarca(rd, {chave}, kTag);
        return;
    }
    TPrimeiraImpressao p;
    p.Chave = chave;
    p.Tag = kTag;
    p.Proximo = [&] { return ProximoNumero(cab->FieldByName("CODIGO_EMPRESA")->AsFloat()); };
    p.Grava = [&](double numero) {
        std::unique_ptr<TQuery, TComponentFree> q(Create<TQuery>(nullptr));
        q->DatabaseName = "Data_Base";
        q->SQL.SetText(std::string("UPDATE ") + kTag +
                       " KODRU_MAT.NOTA_ENTRADA SET NOTA_ENTRADA = :NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA");
        q->ParamByName("NOTA_ENTRADA")->SetAsFloat(numero);
        q->ParamByName("SEQUENCIAL_NOTA_ENTRADA")->SetAsFloat(chave);
        q->ExecSQL();
    };
    NumeraPrimeiraImpressao(p, [&](double numero) {
        imprime(numero);
        return FechaEntregue(rd);
    });
}
