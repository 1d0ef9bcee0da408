#pragma once
// The tax situation engine of an inbound-invoice line as a plain function: the line's tax
// columns, what the three situations say, the invoice header and category, and the ten update
// flags go in; the columns are brought in line and the states of the controls it governs come
// out. The item editor (verifica_situacao) loads these from its datasets, calls it and writes
// back; the benchmark runs it over many rows.

#include <functional>
#include <optional>
#include <string>

#include "src/invoice_items/ImpostosItem.h"

// What a tax situation's row says (a code without a row reads as type 0 and flags 0).
struct TSituacaoIcms {
    int tipoTributacao = 0, substituicao = 0, tipoReducao = 0, diferimento = 0;
};
struct TSituacaoIpi {
    int tipoTributacao = 0;
};
struct TSituacaoPisCofins {
    int tipoTributacao = 0, incideCustoMedio = 0;
};

// The line's columns the engine reads or writes (Null read as 0; FORMATO_ICMS_ST_RETIDO
// keeps its Null).
struct TLinhaImpostos {
    std::string CODIGO_SITUACAO_TRIBUTARIA;
    bool temCfop = false;
    double ICMS = 0, REDUCAO_ICMS = 0, BASE_CALCULO_ICMS = 0, VALOR_ICMS_NFE = 0, DESPESAS_ACESSORIAS = 0,
           DESCONTO_NOTA = 0, VALOR_IPI = 0, DESTACA_IPI_BASE_CALCULO_ICMS = 0, VALOR_UNITARIO_PAUTA = 0,
           QUANTIDADE_CONVERSAO = 0, VALOR_MERCADORIA = 0, VALOR_FRETE = 0, CODIGO_TIPO_TRIBUTACAO = 0,
           ICMS_DIFERIDO = 0, VALOR_DESCONTO_ITEM = 0, MODALIDADE_ICMS = 0;
    std::optional<double> FORMATO_ICMS_ST_RETIDO;
    double BASE_CALCULO_ICMS_ST = 0, ALIQUOTA_ICMS_ST = 0, ALIQUOTA_REDUCAO_ICMS_ST = 0, VALOR_ICMS_ST = 0,
           BASE_CALCULO_ICMS_ST_RETIDO = 0, ALIQUOTA_ICMS_ST_RETIDO = 0, ALIQUOTA_RED_ICMS_ST_RETIDO = 0,
           VALOR_ICMS_ST_RETIDO = 0;
    double IPI = 0, BASE_CALCULO_IPI = 0, VALOR_IPI_NFE = 0;
    double BASE_CALCULO_PIS = 0, BASE_CALCULO_COFINS = 0, ALIQUOTA_PERCENTUAL_PIS = 0, ALIQUOTA_PERCENTUAL_COFINS = 0,
           VALOR_PIS_NFE = 0, VALOR_COFINS_NFE = 0, VALOR_ICMS_DESTACADO_NFE = 0, DIFAL_VALOR_COMBATE_POBREZA = 0;
    double BASE_CALCULO_ISS = 0, ALIQUOTA_ISS = 0, VALOR_ISS = 0;
    double ALIQUOTA_DESONERACAO = 0, VALOR_DESONERACAO = 0;
};

// The invoice's other stored lines, for the remainder of the shares.
struct TRateioNota {
    bool temOutras = false;     // the invoice has stored lines other than this one
    bool maiorLinha = false;    // this line is the stored line with the largest VALOR_TOTAL
    double descontoOutras = 0;  // sum of their DESCONTO_NOTA
    double despesasOutras = 0;  // sum of their DESPESAS_ACESSORIAS
};

// The ICMS of one line (what CalculaImpostosItem computes), with the other lines given.
struct TEntradaIcms {
    double aliquota = 0, reducao = 0, base = 0;  // in-out
    double descontosNota = 0, mercadoria = 0, totalNota = 0, despesasNota = 0, frete = 0, ipi = 0;
    int tipoTributacao = 0;
    bool rateia = false;
    TRateioNota outras;
    double descontoNota = 0, despesas = 0, valor = 0;  // in-out shares and value
    bool atualizaBase = false, calculaValor = false, naoConsideraDesconto = false;
    int cst090 = 0;
    double diferido = 0, descontoItem = 0;
    int modalidade = 0;
    double pauta = 0;
    bool paraguai = false;
    int casasMoeda = 2;  // Paraguay mode: 0 in the national currency
};
void CalculaIcmsItem(TEntradaIcms& E);

struct TNotaMotor {
    char situacao = 0;                 // first letter of SITUACAO
    double creditoCiap = 0;
    double descontos = 0;              // the header's DESCONTOS, when its edit is enabled
    double totalProdutosServicos = 0;  // TOTAL_PRODUTOS + VALOR_SERVICO
    double despesasAcessorias = 0;
    double categoriaComplemento = 0;   // CATEGORIA_NOTA_COMPLEMENTO
    bool paraguai = false;
    int casasMoeda = 2;
};
struct TCategoriaMotor {
    int transferenciaIcms = 0, regimeEspecial = 0;
    bool buscaBaseIcms = true;  // BuscaBaseICMS
};
struct TFlagsSituacao {
    bool atualiza_base = false, atualiza_valor_imposto = false, atualiza_base_ipi = false, atualiza_valor_ipi = false,
         atualiza_base_pis_cofins = false, atualiza_base_iss = false, atualiza_valor_pis = false,
         atualiza_valor_cofins = false, atualiza_valor_iss = false, atualiza_valor_desoneracao = false;
    static TFlagsSituacao Todos(bool desoneracao);
};
// The engine's members of the item editor.
struct TEstadoMotor {
    bool executaVerificaSituacao = false, vImpostoEntradaAutomatico = false, V_CteDifal = false;
    double aliq_New = 0;
    int V_Codigo_TipoTributacao = 0, V_Diferimento = 0, V_CodigoTipoReducao = 0;
    std::string V_CodigoSituacaoTributaria;
    bool V_TributacaoMonofasica = false;
    std::string sit_trib_Old, sit_trib_New, sit_trib_pis_cofins_old, sit_trib_pis_cofins_new, sitTribIPIOld,
        sitTribIPINew;
};

// A control the engine opened (true) or locked (false); unset when it left it alone.
using TEstadoCampo = std::optional<bool>;
struct TControlesMotor {
    TEstadoCampo DBEdit45, DBEdit37, Edt_AliquotaEstadoOrigem, DBEditBASEDIFERENCIAL, CKLIBERABASEDIF, DBEdit16;
    TEstadoCampo GBAproveitamentoCreditoICMSST, DbEdtBaseCalculoAproveitamentoICMSST, DbEdtValorAproveitamentoICMSST,
        DbEdtAliquotaAproveitamentoICMSST, DbEdtAliquotaRedAproveitamentoICMSST;
    TEstadoCampo GBSemAproveitamentoCreditoICMSST, DBLCBFormatoICMSST, DbEdtBaseCalculoSAproveitamentoICMSST,
        DbEdtAliquotaSAproveitamentoICMSST, DbEdtAliquotaRedSAproveitamentoICMSST, DbEdtValorSAproveitamentoICMSST;
    TEstadoCampo edtIcmsDiferido;  // painted clWhite / clMenu; the others clWindow / clInactiveBorder
};

struct TEntradaMotor {
    std::string situacaoIcms, situacaoIpi, situacaoPisCofins;
    TSituacaoIcms icms;
    TSituacaoIpi ipi;
    TSituacaoPisCofins pisCofins;
    std::string tipoNatureza;  // of the CFOP ("FE" entry from another state)
    TNotaMotor nota;
    TCategoriaMotor categoria;
    TRateioNota outras;
    bool editando = false;                // the row is in edit or insert
    bool naoConsideraDesconto = false;    // cbNaoConsideraDesconto
    bool liminarPisCofins = false;        // the supplier's court order (LiminarExcluiICMSBasePis = 1)
    TDeducoesPisCofins deducoesPisCofins; // the situation's or the company's flags
};

// The routines of other modules the engine runs at its steps; any may be empty.
struct TGanchosMotor {
    std::function<void(TLinhaImpostos&)> atualizaDifal;                    // step 11.9
    std::function<void(int, int, int, int, int)> atualizaDeducoesCusto;     // step 17
    std::function<void(TLinhaImpostos&)> calculaMonofasico;                // step 19
};

// verifica_situacao. False when it did nothing (not yet shown, or a closed invoice).
bool VerificaSituacao(const TEntradaMotor& E, const TFlagsSituacao& F, TEstadoMotor& M, TLinhaImpostos& L,
                      TControlesMotor& C, const TGanchosMotor& G = {});
