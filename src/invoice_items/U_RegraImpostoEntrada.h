#pragma once
// U_RegraImpostoEntrada: the automatic entry-tax rules. The switch and its start date, and the
// three lookups that pick, for one inbound line, the single rule of KODRU_FIS.PARAMETRO_IMP_ENT_
// ICMS, _IPI or _PISCOFINS that applies by a fixed ladder of priorities and whole-day validity.
// Also the ICMS split's sibling routines of the DIFAL: its calculation form, the rate
// differential and the package's base and value.
//
// A database error inside a lookup reaches the caller: only a search that finds nothing gives
// the one-element result {0}.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Variant.h"

// One element per result column (the layouts below); {0} when no rule was found. Element 0 is
// the rule's key.
using TRetornaRegra = std::vector<Variant>;

// ICMS (32 elements): 0 id_parametro_imp_ent_icms, 1 sequencial_categoria_entrada, 2 uf_origem,
// 3 uf_destino, 4 natureza_estabelecimento, 5 enquadramento_estabelecimento, 6 data_inicial,
// 7 data_final, 8 codigo_natureza_operacao, 9 codigo_situacao_tributaria, 10 aliquota,
// 11 aliquota_reducao, 12 perc_st_interno, 13 perc_st_mva, 14 perc_st_reducao,
// 15 aliquota_diferimento, 16 usuario_criacao, 17 data_criacao, 18 usuario_alteracao,
// 19 data_alteracao, 20 id_classificacao_fiscal, 21 aliquota_diferencial, 22 credita_icms,
// 23 credita_icms_st, 24 credita_diferencial_aliquota, 25 formato_icms_st_retido,
// 26 aliquota_origem, 27 aliquota_icms_interno, 28 MOTREDADREM, 29 ADREMICMSRETEN (the rate of
// a "015" rule, else 0), 30 ADREMICMSRET, 31 PERCENTUAL_DESTINO.
enum TRegraIcms {
    riId = 0, riCategoria, riUfOrigem, riUfDestino, riNatureza, riEnquadramento, riDataInicial, riDataFinal, riCfop,
    riCst, riAliquota, riReducao, riStInterno, riStMva, riStReducao, riDiferimento, riUsuarioCriacao, riDataCriacao,
    riUsuarioAlteracao, riDataAlteracao, riClassificacao, riDiferencial, riCreditaIcms, riCreditaIcmsSt,
    riCreditaDifal, riFormatoStRetido, riAliquotaOrigem, riAliquotaInterno, riMotRedAdRem, riAdRemIcmsReten,
    riAdRemIcmsRet, riPercentualDestino, riTotal
};
// IPI (14): 0 id_parametro_imp_ent_ipi, 1 sequencial_categoria_entrada, 2 id_entidade,
// 3 data_inicial, 4 data_final, 5 codigo_situacao_tributaria, 6 aliquota, 7-10 the audit
// columns, 11 id_classificacao_fiscal, 12 credita_ipi, 13 debita_ipi.
enum TRegraIpi { rpId = 0, rpCst = 5, rpAliquota = 6, rpClassificacao = 11, rpCreditaIpi = 12, rpDebitaIpi = 13, rpTotal = 14 };
// PIS/COFINS (19): 0 id_parametro_imp_ent_piscofins, 1 sequencial_categoria_entrada,
// 2 enquadramento_estabelecimento, 3 id_entidade, 4 data_inicial, 5 data_final,
// 6 codigo_base_credito, 7 codigo_tipo_credito, 8 codigo_situacao_tributaria, 9 aliquota_pis,
// 10 aliquota_cofins, 11 credito_presumido, 12-15 the audit columns, 16 id_classificacao_fiscal,
// 17 credita_pis, 18 credita_cofins.
enum TRegraPisCofins {
    rcId = 0, rcBaseCredito = 6, rcTipoCredito = 7, rcCst = 8, rcAliquotaPis = 9, rcAliquotaCofins = 10,
    rcCreditoPresumido = 11, rcClassificacao = 16, rcCreditaPis = 17, rcCreditaCofins = 18, rcTotal = 19
};

bool ImpostoEntradaAutomaticoAtivo();
// Null without a configuration row; an empty column reads as the zero date.
Variant DataInicioImpostoEntradaAutomatico();
// The callers' shared rule: the switch is on and the document's day is not before the start day.
bool ImpostoEntradaAutomaticoEmVigor(TDateTime DataDocumento);

TRetornaRegra RetornaRegraICMS(int Categoria, const std::string& UfOrigem, const std::string& UfDestino, int Natureza,
                               int Enquadramento, int ClassificacaoFiscal, TDateTime DataEntrada);
TRetornaRegra RetornaRegraIPI(int Categoria, int ClassificacaoFiscal, int Entidade, TDateTime DataEntrada);
TRetornaRegra RetornaRegraPISCOFINS(int Categoria, int ClassificacaoFiscal, int Enquadramento, int Entidade,
                                    TDateTime DataEntrada);
// Element 0 above 0.
bool RegraEncontrada(const TRetornaRegra& Regra);

// ---------------------------------------------------------------- DIFAL routines

// The form ("D" double base, anything else single): the ICMS rule (automatic rules on), the
// classification's exception, the supplier; "U" when none defines it.
std::string RetornaFormaCalculoDifal(const std::string& Cst, const std::string& UfOrigem, const std::string& UfDestino,
                                     double Fornecedor, double Material, double Categoria, double Natureza,
                                     double Enquadramento, double Classificacao, double Cfop, TDateTime DataEntrada);
// The three sources by themselves: none when the source defines nothing (an empty form it
// defines is a value); FormaDifalDas takes the first that defines one.
std::optional<Variant> FormaDifalPorRegra(const std::string& Cst, const std::string& UfOrigem, const std::string& UfDestino,
                                          double Categoria, double Natureza, double Enquadramento, double Classificacao,
                                          double Cfop, TDateTime DataEntrada);
std::optional<Variant> FormaDifalPorExcecao(double Material);
std::optional<Variant> FormaDifalPorFornecedor(double Fornecedor);
std::string FormaDifalDas(const std::optional<Variant>& Regra, const std::function<std::optional<Variant>()>& Excecao,
                          const std::function<std::optional<Variant>()>& Fornecedor);
double CalculaDiferencialAliquota(const Variant& Aliquota, const Variant& AliquotaOrigem);
double CalculaBaseDiferencialAliquota(const std::string& Forma, double ValorMercadoria, double Diferencial,
                                      double AliquotaOrigem, double AliquotaInterno, int LiberaBase, double BaseLinha);
double CalculaValorDiferencialAliquota(const std::string& Forma, double ValorMercadoria, double Diferencial,
                                       double AliquotaOrigem, double AliquotaInterno, double BaseDifal);
void CalculaDifal(const std::string& Forma, double& Valor, double& Base, double ValorMercadoria, double Diferencial,
                  double AliquotaOrigem, double AliquotaInterno, int LiberaBase, double BaseLinha);
