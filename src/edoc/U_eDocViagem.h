#pragma once
// The trip tab both e-document managers share (TF_eDoc and TF_eDoc_Nativo): the trip list and
// its grid, the load screen's trip CT-e and the MDF-e of a load or trip. Each screen keeps its
// own queries and tabs and hands them in.

#include <string>

#include "platform/data/DBTables.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/cxGrid.h"

// The CT-e columns (c, with its category cat, recipient d, issuer em and first insurance sg of
// the insurer's responsibility) of the CT-e and trip lists.
#define EDOC_COLUNAS_CTE                                                                                                 \
    "CASE WHEN c.situacao IN ('P', 'D') AND NVL(cat.documento_manual, 0) = 0 THEN 1 ELSE 0 END SEL, "                   \
    "c.id_cte, c.id_cte id_nota_fiscal, c.codigo_empresa, c.modelo_documento_fiscal, c.especie, c.serie, "             \
    "c.numero_documento, c.situacao, c.forma_emissao, c.chave_acesso, c.data_emissao, c.tipo_cte, "                    \
    "c.valor_prestacao_servico_total, c.valor_total_carga, c.usuario_criacao, c.id_categoria_cte, "                    \
    "c.id_entidade_destinatario destinatario_id_entidade, d.nome destinatario_razao_social, "                          \
    "kodru.so_numero(em.cpf_cnpj) cnpj, NVL(cat.documento_manual, 0) documento_manual, "                               \
    "SUBSTR(kodru_nfe.descricao_situacao(c.situacao), 1, 100) situacao_nota, "                                         \
    "SUBSTR(kodru_nfe.descricao_forma_emissao(c.forma_emissao), 1, 100) modo, "                                        \
    "DECODE(NVL(c.tipo_cte, 0), 0, 'Normal', 1, 'Complementar', 2, 'Anulação', 3, 'Substituto') descricao_tipo_cte, "   \
    "sg.numero_averbacao, DECODE(sg.situacao_averbacao, 'A', 'Aut', 'P', 'Proc', 'C', 'Canc') situacao_averbacao "

#define EDOC_TABELAS_CTE                                                                                                 \
    "kodru_fis.cte c, kodru_fis.categoria_cte cat, kodru_ven.entidade d, kodru_ven.entidade em, kodru_fis.cte_seguro sg "

#define EDOC_JUNCOES_CTE                                                                                                 \
    "AND NVL(c.fechado, 0) = 1 AND cat.id_categoria_cte(+) = c.id_categoria_cte "                                      \
    "AND d.id_entidade(+) = c.id_entidade_destinatario AND em.id_entidade(+) = c.id_entidade_emitente "                 \
    "AND sg.id_cte_seguro(+) = (SELECT MIN(s2.id_cte_seguro) FROM kodru_fis.cte_seguro s2 "                             \
    "  WHERE s2.id_cte = c.id_cte AND s2.responsavel_seguro = 4) "

// The MDF-e columns (m, with its view v joined by EDOC_JUNCOES_MDFE) of the MDF-e lists; each
// screen adds its own text of the emission form as MODO.
#define EDOC_COLUNAS_MDFE                                                                                                \
    "m.id_mdfe, m.codigo_empresa, NVL(m.modelo_codigo_documento, '58') modelo_codigo_documento, 'MDF' especie, "        \
    "m.serie, m.numero_mdfe, m.chave_acesso, m.situacao_mdfe, m.situacao_mdfe situacao, m.forma_emissao, "             \
    "m.sequencial_romaneio, m.id_cte_viagem, m.data_emissao, m.usuario_criacao, m.usuario_cancelamento, "              \
    "m.data_cancelamento, m.numero_protocolo, m.informacao_complementar, v.emitente_cnpj, v.emitente_razao_social, "   \
    "v.emitente_id_entidade, v.veiculo1_placa, v.total_valor_mercadoria_transp, "                                       \
    "NVL(v.total_quantidade_cte, 0) + NVL(v.total_quantidade_ct, 0) + NVL(v.total_quantidade_nfe, 0) + "               \
    "NVL(v.total_quantidade_nf, 0) total_quantidade_doc, "                                                              \
    "SUBSTR(kodru_nfe.descricao_situacao(m.situacao_mdfe), 1, 100) descricao_situacao, "                               \
    "SUBSTR(DECODE(v.tipo_emitente, 1, 'Prestador de Serviço de Transporte', 2, 'Transportador de Carga Própria', "     \
    "3, 'Prestador de Serviço de Transporte com CT-e Globalizado'), 1, 100) descricao_tipo_emitente"

#define EDOC_TABELAS_MDFE ", kodru_fis.v_mdfe v"
#define EDOC_JUNCOES_MDFE "AND v.id_mdfe(+) = m.id_mdfe "

namespace edoc_viagem {

// The closed CT-e of the trips of KODRU.CLAUSULA_IN list 14 issued by the trip's issuer, linked
// through their trip order or, when no order carries theirs, through the order's own CT-e.
std::string SqlLista();
// The load screen's trip list: the CT-e of the trip orders whose exit notes belong to the load
// (parameter sequencial_romaneio).
std::string SqlListaRomaneio();

// The trip grid "Viagem" (cxGridViagem, view cxGridDBTViagem): SEL, then the CT-e columns.
TcxGrid* CriaGrade(TComponent* dono, TWinControl* aba, TDataSource* ds, TcxGridDBTableView*& visao);

// The MDF-e grid "MDFe" (cxGridMDFe, view cxGridDBTVMDFe): SEL, then the manifest columns.
TcxGrid* CriaGradeMDFe(TComponent* dono, TWinControl* aba, TDataSource* ds, TcxGridDBTableView*& visao);
// The MDF-e list shows the cargo's value and the documents' count with their groups.
void FormatosMDFe(TQuery* mdfe);

// Whether the load has CT-e of its trip orders (the load screen's trip tab then follows it).
bool RomaneioTemCTe(int sequencial_romaneio);
// The trip list becomes the load's (for the rest of the screen's life) and is reopened; the trip
// tab is shown when it has rows.
void AbreListaRomaneio(TQuery* viagem, TTabSheet* aba, int sequencial_romaneio);

// The load's master load (its own number when it has none) as an SQL expression of the parameter
// SEQUENCIAL_ROMANEIO.
std::string SqlRomaneioMestre();
// Whether a manifest exists of the load (its master load) or of the trip (ID_CTE_VIAGEM).
bool ExisteMDFe(int sequencial_romaneio, int id_cte_viagem);
// The closed manifests of the load or trip: `colunas` is the screen's select list (with its SEL)
// over kodru_fis.mdfe m and its view v; ordered by number.
std::string SqlMDFeRomaneioViagem(const std::string& colunas);
// The MDF-e list takes the load and trip SQL (for the rest of the screen's life) and is reopened;
// the MDF-e tab is shown when it has rows.
void AbreMDFe(TQuery* mdfe, TTabSheet* aba, const std::string& sql, int sequencial_romaneio, int id_cte_viagem);

}  // namespace edoc_viagem
