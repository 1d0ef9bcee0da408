#pragma once
// The tax-code checks of an inbound line: each checks one code of the line against its table
// and sets the state of the line's tax fields through the item editor's data-aware controls
// (Validar true: the invoice editor's check before post, which cancels the post at the first
// false). Every refusal shows its own message first, so no check cancels a save in silence.
// Also the presumed-credit rate of PIS/COFINS and the court-order base exception.

#include <string>

#include "platform/ui/DBCtrls.h"
#include "src/invoice_items/ImpostosItem.h"

bool HabilitaCampoPorCheck(TDBEdit* Edit, TDBCheckBox* Caixa);
bool HabilitaCampoPorValores(TDBEdit* Primeiro, TDBEdit* Segundo, TDBEdit* Valor, TDBCheckBox* Caixa);
bool ValidaSituacaoTributariaICMS(const std::string& Cst, bool Validar, TDBEdit* Aliquota, double TransferenciaIcms,
                                  TDBEdit* Valor, TDBCheckBox* Caixa, const std::string& Categoria,
                                  double RegimeEspecial);
bool ValidaSituacaoTributariaIPI(const std::string& Cst, bool Validar, TDBEdit* Aliquota, TDBEdit* Valor,
                                 TDBCheckBox* Caixa);
bool ValidaSituacaoTributariaPisCofins(const std::string& Cst, bool Validar, TDBEdit* AliquotaPis, TDBEdit* ValorPis,
                                       TDBEdit* AliquotaCofins, TDBEdit* ValorCofins, TDBCheckBox* CaixaPis,
                                       TDBCheckBox* CaixaCofins);
bool ValidaCFOPEntrada(double Cfop);
bool ValidaTipoCreditoCFOP(TDBText* Descricao, double Cfop, double TipoCredito);
bool ValidaBaseCreditoCFOP(TDBText* Descricao, double Cfop, double BaseCredito);
bool ValidaPisCofinsPessoaFisica(const std::string& Cst, double Fornecedor);

// The field looks of the checks.
void CampoEditavel(TDBEdit* Edit);   // light yellow, black font, writable
void CampoTravado(TDBEdit* Edit);    // button face, grey font, read-only
void CampoHabilitado(TDBEdit* Edit); // window colour, enabled
void CampoDesabilitado(TDBEdit* Edit);  // menu colour, disabled, its field set to 0

// BuscaAliquotaPisCofins: the credit rate of PIS (3) or COFINS (4) as a fraction, for the
// material, company and CFOP; a database error reaches the caller.
double BuscaAliquotaPisCofins(double Material, double Empresa, double Cfop, int Imposto);
double BuscaAliquotaObservacaoImposto(double Empresa, double Cfop, int Imposto);
int LiminarExcluiICMSBasePis(double Fornecedor);
// The company's four deduction flags (none without a row).
TDeducoesPisCofins DeducoesPisCofinsEmpresa(double Empresa);
