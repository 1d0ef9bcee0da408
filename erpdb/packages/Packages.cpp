/*
 * Fills a package registry by calling one Register_ function after another, each adding its own
 * definitions to the registry passed in.
 */
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

// Declaring a Register_ function in the header does not register anything by itself; its call has
// to stand here too for this routine to add it. The calls run in the order written, which matters
// if two of them register the same name, since a later registration replaces the earlier body.
void RegisterStandardPackages(PackageRegistry& r) {
    Register_KODRU_PKG_KODRU(r);
    Register_KODRU_PKG_ERRO(r);
    Register_KODRU_SO_NUMERO(r);
    Register_KODRU_SET_NLS_PARAMETERS(r);
    Register_KODRU_PKG_RPL(r);
    Register_KODRU_FIS_PKG_INCONSISTENCIA_CONTABIL(r);
    Register_KODRU_PERMISSAO_EMPRESA(r);
    Register_KODRU_FIN_VALOR_INDICE(r);
    Register_KODRU_FIN_PKG_HISTORICO_PLUGBOLETO(r);
    Register_KODRU_FIN_PKG_TITULO_PAGAR(r);
    Register_KODRU_FIN_VALOR_LIQUIDO_PAGAR(r);
    Register_KODRU_FIN_DESCRICAO_TITULO(r);
    Register_KODRU_FIN_PKG_OCORRENCIA_PAGAR(r);
    Register_KODRU_MAT_PKG_NOTA_ENTRADA_CUSTO(r);
    Register_KODRU_GER_PKG_TABELA_RATEIO_ITEM(r);
    Register_KODRU_MAT_SITUACAO_FORNECEDOR(r);
    Register_KODRU_MAT_PKG_NOTA_ENTRADA(r);
    Register_KODRU_MAT_PKG_NOTA_ENTRADA_OCORR_ITEM(r);
    Register_KODRU_MAT_CALCULA_VALOR_UNITARIO(r);
    Register_KODRU_FIS_PKG_CONTA_CONTABIL(r);
    Register_KODRU_MAT_GERAR_NUMERO_NFE(r);
    Register_KODRU_NFE_DESCRICAO_SITUACAO(r);
    Register_KODRU_NFE_DESCRICAO_FORMA_EMISSAO(r);
    Register_KODRU_NFE_DESCRICAO_SITUACAO_TELAS(r);
    Register_KODRU_MAT_PKG_ITEM_ENTRADA(r);
    Register_KODRU_MAT_F_FATOR_CONVERSAO_COMPRA(r);
    Register_KODRU_MAT_PKG_CONTA_CORRENTE_ESTOQUE(r);
    Register_KODRU_VEN_PKG_PRODUTO_ORIGEM_COMBUSTIVEL(r);
    Register_KODRU_MAT_IMPOSTOS_NOTA_ENTRADA(r);
    Register_KODRU_MAT_CUSTO_MEDIO(r);
    Register_KODRU_MAT_ALCADA(r);
}

}  // namespace vs::erpdb
