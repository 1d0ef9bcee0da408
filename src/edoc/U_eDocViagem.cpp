// The trip tab both e-document managers share (U_eDocViagem.h).

#include "src/edoc/U_eDocViagem.h"

#include <memory>

#include "src/edoc/U_eDocRomaneio.h"
#include "src/core/U_Consulta.h"

namespace edoc_viagem {

namespace {
using vs::dados::QueryPtr;

using vs::dados::Consulta;
}  // namespace

// Key list 14 must be filled before this text is opened; an empty list gives no rows. A CT-e that
// points to trip order 7 is joined to order 7; when no such order exists, or the CT-e points to
// none, it is joined to the order whose id_cte is its own. EDOC_JUNCOES_CTE starts with AND, so it
// has to follow a condition.
std::string SqlLista() {
    return "SELECT " EDOC_COLUNAS_CTE ", vp.id_cte_viagem, c.situacao situacao_cte FROM " EDOC_TABELAS_CTE
           ", kodru_fis.cte_viagem_pedido vp, kodru_fis.cte_viagem vg, kodru_ven.entidade ve "
           "WHERE vp.id_cte_viagem IN (SELECT numero FROM kodru.clausula_in WHERE chave = 14) "
           "AND (c.id_cte_viagem_pedido = vp.id_cte_viagem_pedido OR (vp.id_cte = c.id_cte AND NOT EXISTS ("
           "  SELECT 1 FROM kodru_fis.cte_viagem_pedido v2 WHERE v2.id_cte_viagem_pedido = c.id_cte_viagem_pedido))) "
           "AND vg.id_cte_viagem = vp.id_cte_viagem AND ve.id_entidade = vg.id_emitente "
           "AND kodru.so_numero(ve.cpf_cnpj) = kodru.so_numero(em.cpf_cnpj) " EDOC_JUNCOES_CTE
           "ORDER BY c.especie, c.serie, c.numero_documento";
}

// Selects the same columns as SqlLista, so the same grid can show either result. Here a CT-e is
// linked only through its trip order, and the trip's issuer is not compared.
std::string SqlListaRomaneio() {
    return "SELECT " EDOC_COLUNAS_CTE ", vp.id_cte_viagem, c.situacao situacao_cte FROM " EDOC_TABELAS_CTE
           ", kodru_fis.cte_viagem_pedido vp "
           "WHERE vp.sequencial_nota_saida IN (SELECT s.sequencial_nota_saida FROM kodru_mat.nota_saida s "
           "  WHERE s.sequencial_romaneio = :sequencial_romaneio) "
           "AND c.id_cte_viagem_pedido = vp.id_cte_viagem_pedido " EDOC_JUNCOES_CTE
           "ORDER BY c.especie, c.serie, c.numero_documento";
}

// The field names must match the column aliases of SqlLista and SqlListaRomaneio; SITUACAO_NOTA,
// for instance, is the text built from c.situacao in EDOC_COLUNAS_CTE. The view comes back through
// visao and the grid as the result.
TcxGrid* CriaGrade(TComponent* dono, TWinControl* aba, TDataSource* ds, TcxGridDBTableView*& visao) {
    return edoc_romaneio::CriaVisao(
        dono, aba, ds, "cxGridViagem", "cxGridDBTViagem",
        {{"MODELO_DOCUMENTO_FISCAL", "Mod"}, {"ESPECIE", "Esp"}, {"SERIE", "Série"},
         {"NUMERO_DOCUMENTO", "Documento"}, {"ID_CTE_VIAGEM", "Viagem"}, {"SITUACAO_NOTA", "Situação"},
         {"MODO", "Modo"}, {"ID_CATEGORIA_CTE", "Cat"}, {"NUMERO_AVERBACAO", "Averbação"},
         {"SITUACAO_AVERBACAO", "Sit"}, {"DESTINATARIO_ID_ENTIDADE", "Destinatário"},
         {"DESTINATARIO_RAZAO_SOCIAL", "Razão Social"}, {"DATA_EMISSAO", "Emissão"},
         {"VALOR_PRESTACAO_SERVICO_TOTAL", "Valor Total"}, {"USUARIO_CRIACAO", "Usuário Criação"},
         {"ID_NOTA_FISCAL", "ID", false}, {"ID_CTE", "", false}, {"CHAVE_ACESSO", "Chave Acesso"}},
        visao);
}

// The fields come from EDOC_COLUNAS_MDFE, except MODO, which the select list of the screen has to
// add.
TcxGrid* CriaGradeMDFe(TComponent* dono, TWinControl* aba, TDataSource* ds, TcxGridDBTableView*& visao) {
    return edoc_romaneio::CriaVisao(
        dono, aba, ds, "cxGridMDFe", "cxGridDBTVMDFe",
        {{"MODELO_CODIGO_DOCUMENTO", "Mod"}, {"ESPECIE", "Esp"}, {"SERIE", "Série"}, {"NUMERO_MDFE", "Documento"},
         {"ID_MDFE", "MDFe", false}, {"DESCRICAO_SITUACAO", "Situação"}, {"MODO", "Modo"},
         {"DESCRICAO_TIPO_EMITENTE", "Tipo MDFe"}, {"EMITENTE_ID_ENTIDADE", "", false},
         {"EMITENTE_RAZAO_SOCIAL", "Emitente"}, {"VEICULO1_PLACA", "Placa"}, {"DATA_EMISSAO", "Emissão"},
         {"TOTAL_VALOR_MERCADORIA_TRANSP", "Valor Carga"}, {"USUARIO_CRIACAO", "Usuário Criação"},
         {"TOTAL_QUANTIDADE_DOC", "Qtd Doc."}, {"USUARIO_CANCELAMENTO", "Usuário Cancelamento"},
         {"DATA_CANCELAMENTO", "Data Cancelamento"}, {"CHAVE_ACESSO", "Chave Acesso"}},
        visao);
}

void FormatosMDFe(TQuery* mdfe) {
    // The formats are set after each opening because AbreMDFe replaces the SQL and reopens the
    // query. FindField lets a select list omit either column.
    mdfe->AfterOpen = [](TDataSet* d) {
        if (TField* f = d->FindField("TOTAL_VALOR_MERCADORIA_TRANSP")) f->DisplayFormat = "#,0.00";
        if (TField* f = d->FindField("TOTAL_QUANTIDADE_DOC")) f->DisplayFormat = "#,0";
    };
}

// One row is enough for true. The closed flag of the CT-e is not tested here, while
// SqlListaRomaneio asks for fechado = 1, so true does not promise rows in that list.
bool RomaneioTemCTe(int sequencial_romaneio) {
    QueryPtr q = Consulta(
        "SELECT vp.id_cte_viagem FROM kodru_fis.cte_viagem_pedido vp, kodru_mat.nota_saida s, kodru_fis.cte c "
        "WHERE s.sequencial_romaneio = :sequencial_romaneio AND vp.sequencial_nota_saida = s.sequencial_nota_saida "
        "AND c.id_cte_viagem_pedido = vp.id_cte_viagem_pedido");
    q->ParamByName("sequencial_romaneio")->SetAsInteger(sequencial_romaneio);
    q->Open();
    return !q->IsEmpty();
}

// The query is closed before its text changes, and the parameter is set after the text that
// declares it. An empty result leaves the tab's visibility as it was.
void AbreListaRomaneio(TQuery* viagem, TTabSheet* aba, int sequencial_romaneio) {
    viagem->Close();
    viagem->SQL.SetText(SqlListaRomaneio());
    viagem->ParamByName("sequencial_romaneio")->SetAsInteger(sequencial_romaneio);
    viagem->Open();
    if (!viagem->IsEmpty()) aba->SetTabVisible(true);
}

// Load 20 with master 15 gives 15; a load whose master is null, or that has no row, gives its own
// number. The parameter occurs twice under one name.
std::string SqlRomaneioMestre() {
    return "NVL((SELECT r.sequencial_romaneio_mestre FROM kodru_ven.romaneio r "
           "WHERE r.sequencial_romaneio = :SEQUENCIAL_ROMANEIO), :SEQUENCIAL_ROMANEIO)";
}

bool ExisteMDFe(int sequencial_romaneio, int id_cte_viagem) {
    QueryPtr q = Consulta("SELECT COUNT(*) FROM kodru_fis.mdfe m WHERE m.sequencial_romaneio = " + SqlRomaneioMestre() +
                          " OR m.id_cte_viagem = :ID_CTE_VIAGEM");
    q->ParamByName("SEQUENCIAL_ROMANEIO")->SetAsInteger(sequencial_romaneio);
    q->ParamByName("ID_CTE_VIAGEM")->SetAsInteger(id_cte_viagem);
    q->Open();
    // COUNT(*) returns a row even when nothing matches, so the counted value decides.
    return !q->IsEmpty() && q->Fields.Fields(0)->AsInteger() > 0;
}

// The parentheses around the OR matter: AND binds tighter, so without them the manifests of the
// trip would skip both the closed test and the join with the view.
std::string SqlMDFeRomaneioViagem(const std::string& colunas) {
    return "SELECT " + colunas + " FROM kodru_fis.mdfe m" EDOC_TABELAS_MDFE " WHERE m.situacao_fechamento = 'F' " EDOC_JUNCOES_MDFE +
           "AND (m.sequencial_romaneio = " + SqlRomaneioMestre() +
           " OR m.id_cte_viagem = :ID_CTE_VIAGEM) ORDER BY m.numero_mdfe";
}

// The sql must declare both parameters, as the text of SqlMDFeRomaneioViagem does.
void AbreMDFe(TQuery* mdfe, TTabSheet* aba, const std::string& sql, int sequencial_romaneio, int id_cte_viagem) {
    mdfe->Close();
    mdfe->SQL.SetText(sql);
    mdfe->ParamByName("SEQUENCIAL_ROMANEIO")->SetAsInteger(sequencial_romaneio);
    mdfe->ParamByName("ID_CTE_VIAGEM")->SetAsInteger(id_cte_viagem);
    mdfe->Open();
    if (!mdfe->IsEmpty()) aba->SetTabVisible(true);
}

}  // namespace edoc_viagem
