#pragma once
// The arithmetic of an inbound-invoice line, as plain functions of their inputs: rounding,
// ICMS relief, monophasic fuel ICMS, the PIS/COFINS base exception and presumed credit, the
// DIFAL sharing of a transport document, the ICMS split, values, discount and unit cost, the
// social-security retention totals. The item editor reads the row, calls these and writes the
// results back; the tables of cases test them without a screen.
//
// A computation that would divide by zero (a relieved or mixture share of 100 %, a DIFAL
// share that leaves nothing, a purchase quantity of 0) raises EImpostoItem with a message
// that says which figure is wrong, instead of storing an infinite value.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/SysUtils.h"

VS_RTL_EXCEPTION(EImpostoItem, Exception);

// ---------------------------------------------------------------- rounding

// The database's ROUND: halves away from zero, on the value as it reads in decimals.
double ArredondaBanco(double Valor, int Casas);
// RedondaValores: Valor × 10^Casas to the nearest integer, halves to even, back.
double RedondaValores(double Valor, int Casas);
// Two decimals, halves to even (the client's rounding of ICMS bases and values).
double Arredonda2Par(double Valor);
// The unit cost's step: formatted with "0.00" (halves away) and read back.
double R2(double Valor);
// Cut to two decimals: whole part + Int(fraction × 100 + 0.0001) / 100.
double TruncaDuasCasas(double Valor);

// ---------------------------------------------------------------- ICMS split (relief, special regime)

struct TIcmsDiferido {
    double restante = 0;   // remaining ICMS, due
    double desonerado = 0; // relieved ICMS
};
// (base − base × percentage / 100) × rate / 100 and the rest of base × rate / 100, each to
// two decimals with halves to even.
TIcmsDiferido CalculaIcmsDiferido(double Base, double Aliquota, double Percentual);

// ---------------------------------------------------------------- ICMS relief

double DesoneracaoF1(double BaseIcms, double AliquotaDesoneracao);
// Gross-ups of the goods value; a relief rate of 100 % leaves no price to gross up.
double DesoneracaoF2(double ValorMercadoria, double AliquotaDesoneracao);
double DesoneracaoF3(double ValorMercadoria, double AliquotaDesoneracao, double ReducaoIcms);

struct TEntradaDesoneracao {
    std::string metodo;            // the setting calculo_faturamento
    std::string suframa;           // header's SUFRAMA
    bool suframaValido = false;    // DATA_ENTRADA not later than DATA_VALIDADE_SUFRAMA
    int orgaoPublico = 0;
    bool beneficio = false;        // gate G of the benefit tables
    int tipoTributacao = 0;        // V_CodigoTipoTributacao
    int diferimento = 0;           // V_Diferimento
    int tipoReducao = 0;           // V_CodigoTipoReducao
    double resolucao = 0;          // POSSUI_RESOLUCAO_ICMS_SEFAZ
    double aliquota = 0;           // ALIQUOTA_DESONERACAO
    double baseIcms = 0;
    double valorMercadoria = 0;
    double reducao = 0;            // REDUCAO_ICMS
    std::string ajuste;            // the adjustment code A to apply with "+A"
};
// What CalculaDesoneracaoICMS does to the line.
struct TAcaoDesoneracao {
    enum Tipo { Nada, Escreve, Limpa } tipo = Nada;
    double valor = 0;      // Escreve: the relief computed
    int motivo = 0;        // Escreve: reason to store when valor > 0
    bool comAjuste = false;
};
TAcaoDesoneracao DecideDesoneracao(const TEntradaDesoneracao& E);

// The three relief columns of the line, and the action applied to them.
struct TDesoneracaoLinha {
    double valor = 0;
    std::optional<int> motivo;             // empty = Null
    std::optional<std::string> ajuste;     // empty = Null
};
void AplicaDesoneracao(const TAcaoDesoneracao& A, const std::string& Ajuste, TDesoneracaoLinha& L);

// ---------------------------------------------------------------- monophasic fuel ICMS

// The CST is one of "002", "015", "053", "061" (the tab and label test).
bool CstMonofasico(const std::string& Cst);

struct TMonofasico {
    double ICMS = 0, REDUCAO_ICMS = 0, ICMS_DIFERIDO = 0, BASE_CALCULO_ICMS = 0, VALOR_ICMS_NFE = 0;
    double QBCMONORETEN = 0, ADREMICMSRETEN = 0, VICMSMONORETEN = 0;
    double QBCMONORET = 0, ADREMICMSRET = 0, VICMSMONORET = 0;
    double VICMSMONOOP = 0, VICMSMONODIF = 0;
    double PERCENTUAL_INDICE_MISTURA = 0, PERCENTUAL_DESTINO = 0;
    double MOTREDADREM = 9;
    double BASE_DIFERENCIAL_ALIQUOTA = 0, VALOR_ICMS_DESTACADO_NFE = 0;
};
struct TTaxasMonofasico {
    double adRem = 0, retencao = 0, retencaoAnterior = 0, reducao = 0, diferimento = 0;
    double motivo = 9, destino = 0, indiceMistura = 0;
};
// CarregaDadosMonofasico step 4: the rates written by the CST (monofasico = the situation
// table flags it, Final its last two characters).
void CarregaMonofasico(bool Monofasico, const std::string& Final, const TTaxasMonofasico& T, TMonofasico& L);

struct TLiberacoesMonofasico {
    bool baseIcms = false, valorIcms = false;                // chkLiberadaBaseICMS, chkLiberadoICMS
    bool qBCMonoReten = false, vICMSMonoReten = false;       // CkB_Libera_qBCMonoReten, CkB_LiberavICMSMonoReten
    bool qBCMonoRet = false, vICMSMonoRet = false;           // CkB_LiberaqBCMonoRet, CkB_LiberavICMSMonoRet
};
// CalculaICMSMonofasico for a monophasic CST ending in Final, with the taxable quantity Q and
// the material's ANP code. A destination share up to 2 is a fraction, above 2 a percentage.
void CalculaMonofasico(const std::string& Final, double Q, const std::string& CodigoAnp,
                       const TLiberacoesMonofasico& Lib, TMonofasico& L);

// ---------------------------------------------------------------- PIS/COFINS

struct TDeducoesPisCofins {
    int icmsPis = 0, icmsCofins = 0, fcpPis = 0, fcpCofins = 0;
};
struct TBasesPisCofins {
    double pis = 0, cofins = 0;
};
// The bases without the ICMS shown on the document and the FCP, as the flags say; never
// below 0, not rounded.
TBasesPisCofins ExcecaoBasePisCofins(double Mercadoria, double Despesas, double Desconto, double Frete,
                                     const TDeducoesPisCofins& D, double IcmsDestacado, double Fcp);
// S (the classification's presumed-credit share, a percentage) and A (the CFOP's observation
// rate): the credit rate as a fraction.
double AliquotaCreditoPisCofins(double PercentualPresumido, double AliquotaObservacao);

// ---------------------------------------------------------------- DIFAL sharing

struct TPartilhaDifal {
    double DIFAL_BASE_ICMS_DESTINO = 0, DIFAL_VALOR_ICMS_INICIO = 0, DIFAL_VALOR_ICMS_DESTINO = 0,
           DIFAL_VALOR_COMBATE_POBREZA = 0;
};
struct TEntradaPartilha {
    std::string forma;                         // F
    double destino = 0, interestadual = 0, partilha = 0, pobreza = 0, reducao = 0;
    double base = 0;                           // BASE_CALCULO_ICMS
    double mercadoria = 0;                     // VALOR_MERCADORIA
};
// The package's base and value of the difference (calcula_base_dif_aliquota and
// calcula_valor_dif_aliquota), given form, base, differential, inter rate and dest rate.
struct TFuncoesDifal {
    std::function<double(const std::string& forma, double base, double diferencial, double origem, double interno)> base;
    std::function<double(const std::string& forma, double base, double diferencial, double origem, double interno,
                         double baseDif)> valor;
};
enum class TResultadoPartilha { Calculado, SemMercadoria, SemAliquotas, SemAliquotaDestino };
// CalculaPartilhaDifal: on SemMercadoria the figures are left as they are; on SemAliquotas
// and SemAliquotaDestino they become 0 (the caller warns for the latter).
TResultadoPartilha CalculaPartilhaDifal(const TEntradaPartilha& E, const TFuncoesDifal& F, TPartilhaDifal& P);

// |a − b|, each empty as 0.
double DiferencialAliquota(double Aliquota, double AliquotaOrigem);

// ---------------------------------------------------------------- values, discount, unit cost

struct TValoresItem {
    double QUANTIDADE_CONVERSAO = 0, QUANTIDADE_UND = 0, VALOR_UNITARIO_ITEM = 0, VALOR_MERCADORIA = 0;
    double PERCENTUAL_DESCONTO_ITEM = 0, VALOR_DESCONTO_ITEM = 0, VALOR_IPI = 0, VALOR_ICMS_ST = 0, VALOR_TOTAL = 0;
};
// Valor_Total_Item with the total already rounded by the database (Redonda of quantity ×
// price). True when the discount was larger than the total and was reset to 0.
bool ValorTotalItem(double TotalArredondado, TValoresItem& V);
// Valor_Unitario_Item; a purchase quantity of 0 is refused.
void ValorUnitarioItem(TValoresItem& V);
void ValorTotal(TValoresItem& V);

struct TCustoLinha {
    double QUANTIDADE_UND = 0, VALOR_MERCADORIA = 0, VALOR_DESCONTO_ITEM = 0, TOTAL_PRODUTOS_NOTA = 0,
           DESCONTOS_NOTA = 0, DESPESAS_ACESSORIAS_NOTA = 0, VALOR_FRETE = 0, IPI = 0, CREDITA_IPI = 0, CREDITA_ICMS = 0,
           REDUCAO_ICMS = 0, ICMS = 0, CREDITA_PIS = 0, CREDITA_COFINS = 0, VALOR_PIS_NFE = 0, VALOR_COFINS_NFE = 0,
           CREDITA_ICMS_ST = 0, VALOR_ICMS_ST = 0, VALOR_ICMS_ST_RETIDO = 0, VALOR_DIFERENCIAL_ALIQUOTA = 0, VALOR_IPI = 0;
};
// CustoItemNota; with Bruto (the first-generation import) the goods value is taken gross of
// the line discount and the share is cut with TruncaDuasCasas.
double CustoItemNota(const TCustoLinha& R, bool Bruto = false);

// The complement chain of Valor_Unitario. A note is identified by its key; Proxima gives the
// next note of the walk (Null/empty when none). A link back to a note already visited ends
// the walk there, so a cyclic chain stops.
struct TNotaCadeia {
    double nota = 0, empresa = 0, cliFor = 0, devolucao = 0;
};
using TProximaNota = std::function<std::optional<TNotaCadeia>(const TNotaCadeia&)>;
TNotaCadeia UltimoComplemento(const TNotaCadeia& Inicio, const TProximaNota& Complementar);
// The backward walk from the last complement to the first note; Custo costs one note and
// reports the stock quantity of the row it costed (nullopt: no row of the material). The
// result is total cost / the last costed quantity (1 when 0).
struct TCustoNota {
    double custo = 0, quantidade = 0;
};
double CustoMedioCadeia(const TNotaCadeia& Ultimo, double NotaInicial, const TProximaNota& Origem,
                        const std::function<std::optional<TCustoNota>(const TNotaCadeia&, bool inicial)>& Custo);

// ---------------------------------------------------------------- social-security retention

struct TRetencao {
    double PREV_RETENCAO_PRINCIPAL = 0, PREV_RETENCAO_SUBCONTRATADO = 0, PREV_VALOR_PROCESSO_PRINCIPAL = 0,
           PREV_RETENCAO_ADICIONAL = 0, PREV_VALOR_PROCESSO_ADICIONAL = 0;
    double PREV_TOTAL_PRINCIPAL = 0, PREV_TOTAL_ADICIONAL = 0, PREV_TOTAL_GERAL = 0;
};
void TotalizaRetencao(TRetencao& R);
// The base proposed when the retention box is ticked on a line without one.
double BaseRetencaoProposta(double Mercadoria, double Despesas, double DescontoNota, bool NaoConsideraDesconto);

// ---------------------------------------------------------------- IVA and rubro (Paraguay mode)

// What an exit of the IVA tab does: run the engine with base and value updates, with the
// value update only, with no update, and whether it marks the base as changed by hand.
struct TAcaoIva {
    bool atualizaBase = false, atualizaValor = false, marcaManual = false, recalcula = true;
};
TAcaoIva AcaoRubro(bool Mudou, bool IncisoPodeFocar);
TAcaoIva AcaoAliquotaIva(bool Mudou);
TAcaoIva AcaoBaseIva(bool Mudou);
TAcaoIva AcaoValorIva(bool Mudou);
// The observation box "Imprime na OBS. dos Livros" after the rubro changed: its own click
// handler runs (Clique), it is ticked or unticked (Marca, Desmarca: from another taxation type
// to "1" it is ticked while the rate edit is disabled), or it is left alone.
enum class TAcaoObservacao { Nada, Clique, Marca, Desmarca };
TAcaoObservacao ObservacaoRubro(const std::string& TipoAnterior, const std::string& TipoNovo, bool RubroAnteriorVazio,
                                bool AliquotaHabilitada);
