#pragma once
// U_KODRU, fiscal helpers: the access-key check, an inbound item's ICMS, the monophasic fuel
// look-ups, the deferral and DIEF flags of tax situations, boleto homologation, the release of
// a payable's due date, the CT-e manifestation right and integration resources.
// Database errors reach the caller unless a routine says otherwise; values travel as binds.

#include <cstdint>
#include <string>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Variant.h"

class TDBEdit;

// Empties Mensagem, then fills it with what is wrong with the 44-digit key against what was
// typed; an empty Mensagem means the key matches. A key of another length, or whose check
// digit (or any character) is wrong, gets only its own message. With CNPJ empty nothing but
// the key itself is checked. The issuer's identifier is checked against CNPJ (padded with
// zeros to 14) and, when given, CNPJAlternativo; documents of series 890 to 899 (issued by
// individuals) skip it.
void ValidaChaveAcesso(const std::string& Chave, int UF, const std::string& CNPJ, TDateTime DataEmissao,
                       std::int64_t Modelo, std::int64_t Serie, std::int64_t Numero, const std::string& CNPJAlternativo,
                       std::string& Mensagem);

// An inbound item's ICMS: its share of the invoice's discount and accessory expenses (in
// proportion to its value; none when the invoice's total is 0), its base and value by its
// taxation type, the Paraguay mode of the setting codigo_pais_empresa 5860 (tax inside the
// price), the deferred share, and with RateiaDiferenca 1 the rounding remainder settled on the
// invoice's largest item. Amounts are rounded to two places, halves to even.
void CalculaImpostosItem(double& Aliquota, double& Reducao, double& BaseCalculo, double DescontosNota,
                         double ValorMercadoria, double TotalProdutosNota, double DespesasNota, double ValorFrete,
                         double ValorIPI, int TipoTributacao, int RateiaDiferenca, double& DescontoNota,
                         double& DespesasAcessorias, double& ValorIcms, int AtualizaBase, int CalculaValor,
                         double SequencialNota, double SequencialItem, int NaoConsideraDesconto, int Cst090Especial,
                         double IcmsDiferido, double DescontoItem, int ModalidadeIcms, double ValorPauta);

// With Diferimento -1 and a CST, the CST's own deferral flag decides (a CST without a row, or
// without the flag, counts as not deferred). Deferred (1): the edit is enabled and white;
// otherwise disabled, in the menu colour, and its field set to 0 while its record is being
// edited.
void HabilitaCampoDiferimento(const std::string& CST, TDBEdit* Campo, int Diferimento);

// The DIEF operation code of the CFOP among the operation types TiposNatureza (a list of
// quoted codes, "'DE','FE'"; anything else raises EDatabaseError), the code for operations
// without tax when ValorImposto is 0; Null when the CFOP has no row.
Variant OperacaoSTDief(const std::string& TiposNatureza, double ValorImposto, double CFOP);

bool SituacaoTributariaMonofasica(const std::string& CST);
int ProdutoTributacaoMonofasica(const std::string& Tipo, double SequencialProduto);
std::string UnidadeTributavel(double SequencialProduto);
void DadosCombustivelMonofasico(double& AdRemIcms, double& IndiceMistura, TDateTime DataEntrada, double CodigoMaterial);

// Whether boleto printing is homologated for the account and collection species; with
// MostraAviso the person is told when it is not.
bool BoletoHomologado(const std::string& Conta, bool MostraAviso, double SequencialContaCorrente,
                      double IdEspecieCobranca);

int LiberaVencimentoPagar(double CodigoEmpresa, double CodigoFornecedor, const std::string& NumeroTitulo,
                          const std::string& UsuarioLiberado, TDateTime DataVencimento);

// Warns and aborts silently when the database user may not manifest CT-e.
void VerificaPermissaoCTe();

bool RecursoIntegracaoHabilitado(const std::string& NomeApi, const std::string& NomeRecurso);
