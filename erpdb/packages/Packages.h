// The database packages of the KODRU schemas, one file per package.
#pragma once

#include "erpdb/engine/Packages.h"

namespace vs::erpdb {

// Every package below; the engine calls this once.
void RegisterStandardPackages(PackageRegistry& r);

// The Register_ functions share one signature: the caller owns the registry and passes it by
// reference, and the function adds its definitions to it.
void Register_KODRU_PKG_KODRU(PackageRegistry& r);
void Register_KODRU_PKG_ERRO(PackageRegistry& r);
void Register_KODRU_SO_NUMERO(PackageRegistry& r);
// Adds a string function with the single numeric parameter P_VALOR. NULL is answered before
// ValorPorExtenso is reached, so that function deals with real amounts only, and SQL and C++
// callers get the same wording.
void Register_KODRU_EXTENSO(PackageRegistry& r);
std::string ValorPorExtenso(double valor);
// The second parameter, P_INDICE, defaults to 1, so a call with the value alone prints the name of
// currency index 1. An index passed as NULL gives an empty name, and the amount is then written
// without a currency.
void Register_KODRU_EXTENSO_ESPANHOL(PackageRegistry& r);
// moeda is appended as given, with no plural made from it; when it is empty, the "de" after a
// round million is dropped as well. 2000000 with "GUARANIES" gives "dos millones de GUARANIES".
// Unlike the Portuguese text, a zero whole part is written out: 0.50 with "DOLARES" gives "cero
// DOLARES con cincuenta centavos".
std::string ValorPorExtensoEspanhol(double valor, const std::string& moeda);
// The currency's name of an index (DESCRICAO of KODRU_FIN.INDICE); empty for a NULL or unknown index.
std::string NomeMoedaIndice(CallContext& c, const Variant& indice);
void Register_KODRU_FORMATA_CNPJ(PackageRegistry& r);
void Register_KODRU_SET_NLS_PARAMETERS(PackageRegistry& r);
void Register_KODRU_PKG_RPL(PackageRegistry& r);
void Register_KODRU_FIS_PKG_INCONSISTENCIA_CONTABIL(PackageRegistry& r);
void Register_KODRU_FIS_PKG_CTE(PackageRegistry& r);
void Register_KODRU_FIS_PKG_COMPROVANTE_RETENCAO_IVA(PackageRegistry& r);
void Register_KODRU_PERMISSAO_EMPRESA(PackageRegistry& r);
void Register_KODRU_FIN_VALOR_INDICE(PackageRegistry& r);
void Register_KODRU_FIN_PKG_HISTORICO_PLUGBOLETO(PackageRegistry& r);
void Register_KODRU_FIN_PKG_TITULO_PAGAR(PackageRegistry& r);
void Register_KODRU_FIN_VALOR_LIQUIDO_PAGAR(PackageRegistry& r);
void Register_KODRU_FIN_DESCRICAO_TITULO(PackageRegistry& r);
void Register_KODRU_FIN_PKG_OCORRENCIA_PAGAR(PackageRegistry& r);
void Register_KODRU_MAT_PKG_NOTA_ENTRADA_CUSTO(PackageRegistry& r);
void Register_KODRU_GER_PKG_TABELA_RATEIO_ITEM(PackageRegistry& r);
void Register_KODRU_MAT_SITUACAO_FORNECEDOR(PackageRegistry& r);
void Register_KODRU_MAT_COMPOSICAO_VIRTUAL(PackageRegistry& r);
void Register_KODRU_VEN_PKG_ENTIDADE(PackageRegistry& r);
void Register_KODRU_MAT_PKG_NOTA_ENTRADA(PackageRegistry& r);
void Register_KODRU_MAT_PKG_ORDEM_COMPRA_ENTREGUE(PackageRegistry& r);
void Register_KODRU_MAT_PKG_NOTA_ENTRADA_OCORR_ITEM(PackageRegistry& r);
void Register_KODRU_MAT_CALCULA_VALOR_UNITARIO(PackageRegistry& r);
void Register_KODRU_FIS_PKG_CONTA_CONTABIL(PackageRegistry& r);
void Register_KODRU_FIN_PROCURA_CONTA_EMPENHO(PackageRegistry& r);
void Register_KODRU_MAT_GERAR_NUMERO_NFE(PackageRegistry& r);
void Register_KODRU_MAT_CHAVE_ACESSO_NFE(PackageRegistry& r);
// The modulo-11 check digit of the first 43 digits of an NF-e access key.
char DigitoChaveAcesso(const std::string& chave43);
void Register_KODRU_NFE_DESCRICAO_SITUACAO(PackageRegistry& r);
void Register_KODRU_NFE_DESCRICAO_FORMA_EMISSAO(PackageRegistry& r);
void Register_KODRU_NFE_PKG_NOTA_FISCAL_EPEC(PackageRegistry& r);
void Register_KODRU_NFE_DESCRICAO_SITUACAO_TELAS(PackageRegistry& r);
void Register_KODRU_MAT_PKG_ITEM_ENTRADA(PackageRegistry& r);
void Register_KODRU_MAT_PKG_ITEM_ENTRADA_BEM_CIAP(PackageRegistry& r);
void Register_KODRU_MAT_PKG_LOTE_VALIDADE(PackageRegistry& r);
void Register_KODRU_VEN_PKG_CONTA_CORRENTE_PRODUTO(PackageRegistry& r);
void Register_KODRU_MAT_PKG_ITEM_ENTRADA_GERA(PackageRegistry& r);
void Register_KODRU_MAT_F_FATOR_CONVERSAO_COMPRA(PackageRegistry& r);
void Register_KODRU_MAT_F_UNIDADE_COMPRA(PackageRegistry& r);
void Register_KODRU_MAT_PKG_CONTA_CORRENTE_ESTOQUE(PackageRegistry& r);
void Register_KODRU_VEN_PKG_PEDIDO(PackageRegistry& r);
void Register_KODRU_VEN_PKG_NOTA_SAIDA(PackageRegistry& r);
void Register_KODRU_VEN_PKG_SUPPLIER_PAY(PackageRegistry& r);
void Register_KODRU_VEN_PKG_PRODUTO_ORIGEM_COMBUSTIVEL(PackageRegistry& r);
void Register_KODRU_VEN_PKG_ITEM_PEDIDO_LOTE(PackageRegistry& r);
void Register_KODRU_MAT_IMPOSTOS_NOTA_ENTRADA(PackageRegistry& r);
void Register_KODRU_MAT_CUSTO_MEDIO(PackageRegistry& r);
void Register_KODRU_MAT_ALCADA(PackageRegistry& r);
void Register_KODRU_MAT_PKG_ORDEM_COMPRA(PackageRegistry& r);
void Register_KODRU_PCP_PKG_ORDEM_TRANSFERENCIA(PackageRegistry& r);
void Register_KODRU_FIN_PKG_TITULO_RECEBER(PackageRegistry& r);
void Register_KODRU_FIN_PKG_ADIANTAMENTO_FORNECEDOR(PackageRegistry& r);
void Register_KODRU_FIN_COMPLEMENTO_TITULO(PackageRegistry& r);
void Register_KODRU_MAT_F_EMPENHO_SOLICITACAO(PackageRegistry& r);
void Register_KODRU_MAT_PKG_TRIBUTACAO_ENTRADA(PackageRegistry& r);
void Register_KODRU_FRO_DESCRICAO_EQUIPAMENTO(PackageRegistry& r);
// Takes the same two parameters as the Spanish function and finds the currency through
// NomeMoedaIndice, which is defined beside that function; a change there affects both languages.
// The number is built from its lowest group of three digits upwards and empty groups are skipped,
// so 2000001 gives "two million one".
void Register_KODRU_EXTENSO_INGLES(PackageRegistry& r);
void Register_KODRU_PDV_DATAVIGENCIANOTATECNICA(PackageRegistry& r);
void Register_KODRU_PDV_FORMAT_VALOR_NFCE(PackageRegistry& r);
void Register_KODRU_PDV_FORMAT_DATE_NFCE(PackageRegistry& r);
void Register_KODRU_PDV_FORMAT_DATE_PDV(PackageRegistry& r);
void Register_KODRU_PDV_RETORNA_FORMA_PGTO_NFCE(PackageRegistry& r);
void Register_KODRU_PDV_DESCRICAO_SITUACAO(PackageRegistry& r);
void Register_KODRU_PDV_SO_NUMERO(PackageRegistry& r);
void Register_KODRU_NFE_CHAVE_ACESSO_CONTINGENCIA(PackageRegistry& r);
// The FS-DA second bar code of a note (36 digits), from its parts.
std::string ChaveAcessoContingencia(const std::string& uf, int forma, const std::string& documento, double total,
                                    bool icms, bool st, int dia);
void Register_KODRU_NFE_PKG_NOTA_FISCAL(PackageRegistry& r);
void Register_KODRU_FIN_PKG_REMESSA(PackageRegistry& r);
void Register_KODRU_FIN_PARCELA(PackageRegistry& r);
void Register_KODRU_VALIDA_GTIN(PackageRegistry& r);
void Register_KODRU_PEC_PKG_ACERTO(PackageRegistry& r);

}  // namespace vs::erpdb
