// The load tab both e-document managers share (U_eDocRomaneio.h).

#include "src/edoc/U_eDocRomaneio.h"

#include <memory>

#include "platform/os/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_eDocDocumentos.h"
#include "src/edoc/U_eDocIntegracoes.h"
#include "src/core/U_Consulta.h"

namespace edoc_romaneio {

namespace {

using vs::dados::QueryPtr;

using vs::dados::Consulta;

using vs::dados::Txt;

// Shows the warning and returns, so a caller that has to stop the operation follows it with
// Abort().
void Aviso(const std::string& texto) { MessageDlg(texto, mtWarning, {mbOK}); }

// Replaces each occurrence and ignores case, so a template holding <Placa_Veiculo> is filled in
// just like <placa_veiculo>.
std::string Substitui(const std::string& texto, const std::string& de, const std::string& para) {
    return StringReplace(texto, de, para, rfReplaceAll | rfIgnoreCase);
}

// Select list shared by both variants of SqlLista. It ends without a comma, so either more columns
// or the FROM clause can follow. The order number prefers the linked sq_pedido_remessa_conta_ordem
// over the note's own order, and that is the number DesfazerFaturamento later hands to the
// database procedure. The qtde_reentrega column counts over all loads in list 14, so it repeats
// the same total on each row. The texts 'Sim' and 'Não' are compared literally further down and
// must stay spelled alike.
const std::string kSelectLista =
    "SELECT CASE WHEN n.situacao IN ('P', 'D') THEN 1 ELSE 0 END SEL, "
    EDOC_COLUNAS_NOTA
    ", "
    "s.sequencial_romaneio, s.sequencial_nota_saida, NVL(p.sq_pedido_remessa_conta_ordem, s.sequencial_pedido) "
    "sequencial_pedido, CASE WHEN NVL(p.reentrega, 0) = 1 THEN 'Sim' ELSE 'Não' END reentrega, "
    "n.peso_bruto, n.id_entidade_dest codigo_entidade_dest, t.nome nome_transportadora, "
    // the billing kind of the note's titles (the highest), else of the order; the titles' bank
    "NVL((SELECT ec.descricao FROM kodru_fin.especie_cobranca ec WHERE ec.id_especie_cobranca = "
    "  (SELECT MAX(tr.id_especie_cobranca) FROM kodru_fin.relacionamento_titulo_receber rt, kodru_fin.titulo_receber tr "
    "  WHERE rt.sequencial_nota_saida = s.sequencial_nota_saida "
    "  AND tr.sequencial_titulo_receber = rt.sequencial_titulo_receber)), "
    "  (SELECT ec.descricao FROM kodru_fin.especie_cobranca ec WHERE ec.id_especie_cobranca = p.id_especie_cobranca)) "
    "especie_cobranca, "
    "(SELECT MAX(b.nome) FROM kodru_fin.relacionamento_titulo_receber rt, kodru_fin.titulo_receber tr, kodru_fin.banco b "
    "  WHERE rt.sequencial_nota_saida = s.sequencial_nota_saida AND tr.sequencial_titulo_receber = rt.sequencial_titulo_receber "
    "  AND b.codigo_banco = tr.codigo_banco) banco, "
    "(SELECT CASE WHEN ec.tipo = 'CA' THEN 'S' ELSE 'N' END FROM kodru_fin.especie_cobranca ec "
    "  WHERE ec.id_especie_cobranca = p.id_especie_cobranca) duplicata, "
    "(SELECT COUNT(*) FROM kodru_mat.nota_saida s3, kodru_ven.pedido p3 "
    "  WHERE s3.sequencial_romaneio IN (SELECT numero FROM kodru.clausula_in WHERE chave = 14) "
    "  AND p3.sequencial_pedido = s3.sequencial_pedido AND NVL(p3.reentrega, 0) = 1) qtde_reentrega, " +
    SqlMarchant("s.sequencial_romaneio") + " ";

// Extra columns for the native variant, read by RecusaRemessaContaOrdemFechada. That check finds
// them by name and lets the row pass when one is absent, so renaming an alias here would switch
// the check off without an error. The last column ends without a comma because kFromLista follows
// it.
const char* kColunasNativo =
    "(SELECT r.data_fechamento_remessa FROM kodru_ven.romaneio r WHERE r.sequencial_romaneio = s.sequencial_romaneio) "
    "data_fechamento_remessa, "
    "(SELECT COUNT(*) FROM kodru_ven.nota_venda_adquirente a WHERE a.sequencial_romaneio = s.sequencial_romaneio) "
    "nota_remessa_referenciada, "
    "(SELECT NVL(SUM(NVL(c.exigir_chave_adiquirente_roman, 0)), 0) "
    "  FROM kodru_mat.nota_saida s2, kodru_ven.pedido p2, kodru_ven.categoria_pedido c "
    "  WHERE s2.sequencial_romaneio IN (SELECT numero FROM kodru.clausula_in WHERE chave = 14) "
    "  AND p2.sequencial_pedido = s2.sequencial_pedido "
    "  AND c.sequencial_categoria_pedido = p2.sequencial_categoria_pedido) exigir_chave_adiquirente_roman ";

// Defines the aliases s, n, v, p and t that the select lists above rely on. The outer joins keep a
// note that has no order, carrier or view row. A redelivery order shows up just when one of its
// deliveries has status 'F' and names this same load as its redelivery load; a note without an
// order counts as 0 in the NVL and passes.
const char* kFromLista =
    "FROM kodru_mat.nota_saida s, kodru_nfe.nota_fiscal n, kodru_nfe.vw_nfe2 v, kodru_ven.pedido p, "
    "kodru_ven.entidade t "
    "WHERE s.sequencial_romaneio IN (SELECT numero FROM kodru.clausula_in WHERE chave = 14) "
    "AND n.id_nota_fiscal = s.id_nota_fiscal AND v.id_nota_fiscal(+) = n.id_nota_fiscal "
    "AND p.sequencial_pedido(+) = s.sequencial_pedido AND t.id_entidade(+) = n.sequencial_transportadora "
    "AND (NVL(p.reentrega, 0) <> 1 OR EXISTS (SELECT 1 FROM kodru_ven.controle_pedido_entregas e "
    "  WHERE e.sequencial_pedido = p.sequencial_pedido AND e.situacao = 'F' "
    "  AND e.sequencial_romaneio_reentrega = s.sequencial_romaneio)) "
    "ORDER BY n.numero_documento";

// The notes of the loads holding a note of list 15 whose carrier takes notices.
const char* kSqlTransportadora =
    "SELECT r.sequencial_romaneio, t.sequencial_transportadora, t.id_auto_texto, t.razao_social, s.sequencial_pedido, "
    "s.nota_saida, n.data_emissao, n.chave_acesso, n.peso_bruto, NVL(n.valor_total, s.valor_total) valor_total, "
    "r.placa placa_veiculo "
    "FROM kodru_ven.romaneio r, kodru_ven.transportadora t, kodru_mat.nota_saida s, kodru_nfe.nota_fiscal n "
    "WHERE r.sequencial_romaneio IN (SELECT s2.sequencial_romaneio FROM kodru_mat.nota_saida s2 "
    "  WHERE s2.id_nota_fiscal IN (SELECT numero FROM kodru.clausula_in WHERE chave = 15)) "
    "AND t.sequencial_transportadora = r.sequencial_transportadora AND NVL(t.enviar_email_transportadora, 0) = 1 "
    "AND s.sequencial_romaneio = r.sequencial_romaneio AND n.id_nota_fiscal = s.id_nota_fiscal "
    "ORDER BY r.sequencial_romaneio DESC, s.nota_saida";

// Writes to whichever row is current, so the caller has to position the dataset with Locate or a
// loop first.
void MarcaLinha(TDataSet* lista, int valor) {
    lista->Edit();
    lista->FieldByName("SEL")->SetAsInteger(valor);
    lista->Post();
}

}  // namespace

// Both arguments are pasted into the text as SQL: the first is the alias of the note table, the
// second an expression giving the exit note's number. Notes in status 'C' or 'G' yield 0 without
// counting. Otherwise it counts titles of kind 'CO' that have no row in titulo_receber_boleto:
// with three such titles and one boleto recorded, the column is 2. No comma is included at the
// end, so SqlLista adds it.
std::string SqlBoletosPendentes(const std::string& nota, const std::string& notaSaida) {
    return "CASE WHEN " + nota + ".situacao IN ('C', 'G') THEN 0 ELSE (SELECT COUNT(*) "
           "FROM kodru_fin.relacionamento_titulo_receber rt, kodru_fin.titulo_receber tr, kodru_fin.especie_cobranca ec "
           "WHERE rt.sequencial_nota_saida = " + notaSaida + " AND tr.sequencial_titulo_receber = rt.sequencial_titulo_receber "
           "AND ec.id_especie_cobranca = tr.id_especie_cobranca AND ec.tipo = 'CO' "
           "AND NOT EXISTS (SELECT 1 FROM kodru_fin.titulo_receber_boleto b "
           "WHERE b.sequencial_titulo_receber = tr.sequencial_titulo_receber)) END quantidade_boletos_pendentes ";
}

// Empties list 14 at the end of the object's scope, provided limpa is set.
TListaCargasDaTela::~TListaCargasDaTela() {
    // Destructors are noexcept by default, so an exception leaving this one would end the program.
    // A failed clean-up is therefore swallowed.
    try {
        if (limpa) LimpaClausulaIn(14);
    } catch (...) {
    }
}

// Fills list 14 with the loads a note belongs to and returns how many there are. The query from
// SqlLista reads that list, so this has to run before that query is opened. A result of 0 means
// the note is on no load and the list was left empty. The list stays filled on return;
// TListaCargasDaTela can clear it.
int CargasDaNota(int id_nota_fiscal) {
    // Cleared first, so that loads from an earlier lookup don't mix with this note's.
    LimpaClausulaIn(14);
    QueryPtr q = Consulta(
        "SELECT DISTINCT sequencial_romaneio FROM kodru_mat.nota_saida WHERE id_nota_fiscal = :id_nota_fiscal "
        "AND sequencial_romaneio IS NOT NULL ORDER BY sequencial_romaneio");
    q->ParamByName("id_nota_fiscal")->SetAsInteger(id_nota_fiscal);
    q->Open();
    int n = 0;
    for (; !q->Eof(); q->Next(), ++n) InsereClausulaIn(14, q->Fields.Fields(0)->Value());
    return n;
}

// Returns text without parameters: the loads come from list 14, which must be filled before the
// query is opened.
std::string SqlLista(bool nativo) {
    if (!nativo) return std::string(kSelectLista) + kFromLista;
    // The commas between the pieces are added here, because each piece ends without one.
    return std::string(kSelectLista) + ", " + SqlBoletosPendentes("n", "s.sequencial_nota_saida") + ", " + kColunasNativo +
           kFromLista;
}

// ---------------------------------------------------------------- purchase-order list

namespace {

// Notes of the settlements of one cattle purchase order, of each settlement that is closed or
// whose note is settled at the authority.
const char* kOrdemCompra =
    // the settlement's invoices of kinds "F" and "P"
    "SELECT 'E' tipo, " EDOC_COLUNAS_NOTA
    "FROM kodru_pec.acerto a, kodru_pec.acerto_nota_fiscal an, kodru_mat.nota_entrada ne, kodru_nfe.nota_fiscal n, "
    "kodru_nfe.vw_nfe2 v WHERE a.id_ordem_compra_gado = :id_ordem_compra_gado AND an.id_acerto = a.id_acerto "
    "AND an.tipo IN ('F', 'P') AND ne.sequencial_nota_entrada = an.sequencial_nota_entrada "
    "AND n.id_nota_fiscal = ne.id_nota_fiscal AND v.id_nota_fiscal(+) = n.id_nota_fiscal AND (NVL(a.encerrado, 0) = 1 OR n.situacao IN ('A', 'C', 'G')) "
    // the return exit note
    "UNION ALL SELECT 'S' tipo, " EDOC_COLUNAS_NOTA
    "FROM kodru_pec.acerto a, kodru_mat.nota_saida s, kodru_nfe.nota_fiscal n, kodru_nfe.vw_nfe2 v "
    "WHERE a.id_ordem_compra_gado = :id_ordem_compra_gado AND s.sequencial_nota_saida = a.seq_nota_saida_devolucao "
    "AND n.id_nota_fiscal = s.id_nota_fiscal AND v.id_nota_fiscal(+) = n.id_nota_fiscal AND (NVL(a.encerrado, 0) = 1 OR n.situacao IN ('A', 'C', 'G')) "
    // the cancelled exit notes
    "UNION ALL SELECT 'S' tipo, " EDOC_COLUNAS_NOTA
    "FROM kodru_pec.acerto a, kodru_pec.acerto_nota_cancelada c, kodru_mat.nota_saida s, kodru_nfe.nota_fiscal n, "
    "kodru_nfe.vw_nfe2 v WHERE a.id_ordem_compra_gado = :id_ordem_compra_gado AND c.id_acerto = a.id_acerto "
    "AND s.sequencial_nota_saida = c.sequencial_nota_saida AND n.id_nota_fiscal = s.id_nota_fiscal "
    "AND v.id_nota_fiscal(+) = n.id_nota_fiscal AND (NVL(a.encerrado, 0) = 1 OR n.situacao IN ('A', 'C', 'G')) "
    // the return entry note
    "UNION ALL SELECT 'E' tipo, " EDOC_COLUNAS_NOTA
    "FROM kodru_pec.acerto a, kodru_mat.nota_entrada ne, kodru_nfe.nota_fiscal n, kodru_nfe.vw_nfe2 v "
    "WHERE a.id_ordem_compra_gado = :id_ordem_compra_gado AND ne.sequencial_nota_entrada = a.seq_nota_entrada_devolucao "
    "AND n.id_nota_fiscal = ne.id_nota_fiscal AND v.id_nota_fiscal(+) = n.id_nota_fiscal AND (NVL(a.encerrado, 0) = 1 OR n.situacao IN ('A', 'C', 'G')) "
    // complements of the producer invoices ("F"): same number, series, supplier and company
    "UNION ALL SELECT 'E' tipo, " EDOC_COLUNAS_NOTA
    "FROM kodru_pec.acerto a, kodru_pec.acerto_nota_fiscal an, kodru_mat.nota_entrada nf, kodru_mat.nota_entrada ne, "
    "kodru_nfe.nota_fiscal n, kodru_nfe.vw_nfe2 v WHERE a.id_ordem_compra_gado = :id_ordem_compra_gado "
    "AND an.id_acerto = a.id_acerto AND an.tipo = 'F' AND nf.sequencial_nota_entrada = an.sequencial_nota_entrada "
    "AND ne.nota_complemento = nf.nota_entrada AND ne.serie = nf.serie AND ne.codigo_fornecedor = nf.codigo_fornecedor "
    "AND ne.codigo_empresa = nf.codigo_empresa AND n.id_nota_fiscal = ne.id_nota_fiscal "
    "AND v.id_nota_fiscal(+) = n.id_nota_fiscal AND (NVL(a.encerrado, 0) = 1 OR n.situacao IN ('A', 'C', 'G')) "
    // the cancelled entry notes
    "UNION ALL SELECT 'E' tipo, " EDOC_COLUNAS_NOTA
    "FROM kodru_pec.acerto a, kodru_pec.acerto_nota_cancelada c, kodru_mat.nota_entrada ne, kodru_nfe.nota_fiscal n, "
    "kodru_nfe.vw_nfe2 v WHERE a.id_ordem_compra_gado = :id_ordem_compra_gado AND c.id_acerto = a.id_acerto "
    "AND ne.sequencial_nota_entrada = c.sequencial_nota_entrada AND n.id_nota_fiscal = ne.id_nota_fiscal "
    "AND v.id_nota_fiscal(+) = n.id_nota_fiscal AND (NVL(a.encerrado, 0) = 1 OR n.situacao IN ('A', 'C', 'G'))";

// The reversed notes of the order's settlements, entry and exit, under the same condition.
const char* kOrdemCompraEstornadas =
    " UNION ALL SELECT 'E' tipo, " EDOC_COLUNAS_NOTA
    "FROM kodru_pec.acerto a, kodru_pec.acerto_notas_estornadas e, kodru_mat.nota_entrada ne, kodru_nfe.nota_fiscal n, "
    "kodru_nfe.vw_nfe2 v WHERE a.id_ordem_compra_gado = :id_ordem_compra_gado AND e.id_acerto = a.id_acerto "
    "AND ne.sequencial_nota_entrada = e.sequencial_nota_entrada AND n.id_nota_fiscal = ne.id_nota_fiscal "
    "AND v.id_nota_fiscal(+) = n.id_nota_fiscal AND (NVL(a.encerrado, 0) = 1 OR n.situacao IN ('A', 'C', 'G')) "
    "UNION ALL SELECT 'S' tipo, " EDOC_COLUNAS_NOTA
    "FROM kodru_pec.acerto a, kodru_pec.acerto_notas_estornadas e, kodru_mat.nota_saida s, kodru_nfe.nota_fiscal n, "
    "kodru_nfe.vw_nfe2 v WHERE a.id_ordem_compra_gado = :id_ordem_compra_gado AND e.id_acerto = a.id_acerto "
    "AND s.sequencial_nota_saida = e.sequencial_nota_saida AND n.id_nota_fiscal = s.id_nota_fiscal "
    "AND v.id_nota_fiscal(+) = n.id_nota_fiscal AND (NVL(a.encerrado, 0) = 1 OR n.situacao IN ('A', 'C', 'G'))";

}  // namespace

// The union is wrapped as x so that the initial tick and the ordering are written once for all its
// branches. Notes in status 'P' or 'D' start ticked. The reversed-notes text starts with its own
// UNION ALL and can therefore be appended directly. The parameter :id_ordem_compra_gado occurs in
// each branch and has to be bound by the caller. Entry notes ('E') sort before exit notes ('S').
std::string SqlOrdemCompra(bool nativo) {
    return std::string("SELECT CASE WHEN x.situacao IN ('P', 'D') THEN 1 ELSE 0 END SEL, x.* FROM (") + kOrdemCompra +
           (nativo ? kOrdemCompraEstornadas : "") + ") x ORDER BY x.tipo, x.id_nota_fiscal";
}


// Builds a grid with one table view and hands the view back through visao, while the grid is the
// return value. Both are created with dono as owner. The tick column is added first and isn't part
// of colunas, so the query behind ds must supply a SEL field besides the listed ones.
TcxGrid* CriaVisao(TComponent* dono, TWinControl* aba, TDataSource* ds, const char* nomeGrade, const char* nomeVisao,
                   const std::vector<TColunaGrade>& colunas, TcxGridDBTableView*& visao) {
    TcxGrid* g = new TcxGrid(dono);
    g->SetName(nomeGrade);
    g->SetParent(aba);
    visao = new TcxGridDBTableView(dono);
    visao->SetName(nomeVisao);
    g->Levels()->Add()->SetGridView(visao);
    visao->DataController()->SetDataSource(ds);
    visao->OptionsSelection.MultiSelect = true;
    visao->OptionsView.GroupByBox = false;
    visao->OptionsCustomize.ColumnFiltering = false;
    TcxGridDBColumn* sel = visao->CreateColumn();
    // Component names have to be unique within one owner, so column names carry the view's name as
    // prefix. That lets two grids with the same fields live on one form.
    sel->SetName(std::string(nomeVisao) + "SEL");
    sel->DataBinding()->SetFieldName("SEL");
    auto* check = sel->SetPropertiesClass<TcxCheckBoxProperties>();
    // These values match the 1 and 0 that the SQL gives SEL, and the text "1" that the selection
    // methods below look for.
    check->ValueChecked = Variant(1);
    check->ValueUnchecked = Variant(0);
    for (const TColunaGrade& c : colunas) {
        TcxGridDBColumn* col = visao->CreateColumn();
        // An explicit name wins; otherwise the view name and the field are joined, for example
        // DBTVRomaneio and MODELO give DBTVRomaneioMODELO.
        col->SetName(c.nome.empty() ? std::string(nomeVisao) + c.campo : c.nome);
        col->DataBinding()->SetFieldName(c.campo);
        col->SetCaption(c.titulo);
        col->SetVisible(c.visivel);
    }
    return g;
}


// The field names must match the columns of SqlLista for the same value of nativo. ID_NOTA_FISCAL
// is hidden but has to stay in the grid, because SelecionaNotas reads the note ids from the cells
// of that column.
TcxGrid* CriaGrade(TComponent* dono, TWinControl* aba, TDataSource* ds, bool nativo, TcxGridDBTableView*& visao) {
    std::vector<TColunaGrade> colunas = {
        {"MODELO", "Mod"}, {"ESPECIE", "Esp"}, {"SERIE", "Série"}, {"NUMERO_DOCUMENTO", "Documento"},
        {"SEQUENCIAL_ROMANEIO", "Romaneio"}, {"SITUACAO_NOTA", "Situação"}, {"MODO", "Modo"},
        {"SEQUENCIAL_PEDIDO", "Pedido"}, {"REENTREGA", "Reentrega"}, {"CODIGO_ENTIDADE_DEST", "Destinatário"},
        {"NOME_DEST", "Razão Social"}, {"DATA_EMISSAO", "Emissão"}, {"DATA_SAIDA_ENTRADA", "Movimento"},
        {"VALOR_TOTAL", "Valor Total"}, {"ESPECIE_COBRANCA", "Esp. Cob"}, {"BANCO", "Banco"}, {"CATEGORIA", "Categoria"}, {"CRIACAO", "Usuário Criação"},
        {"ID_NOTA_FISCAL", "ID", false}, {"CHAVE_ACESSO", "Chave de Acesso"}, {"PESO_BRUTO", "Peso Bruto"},
        {"NOME_TRANSPORTADORA", "Transportadora"}};
    // The pending-boleto field exists in the native query alone. Position 9 places it after
    // REENTREGA (index 8) and before CODIGO_ENTIDADE_DEST, so adding or removing an entry ahead of
    // it means adjusting the 9.
    if (nativo)
        colunas.insert(colunas.begin() + 9, TColunaGrade{"QUANTIDADE_BOLETOS_PENDENTES", "Boletos Pendentes", true,
                                                          "DBTVRomaneioBoletosPendentes"});
    return CriaVisao(dono, aba, ds, "cxGridRomaneio", "DBTVRomaneio", colunas, visao);
}

// Uses the field names produced by SqlOrdemCompra. There is no REENTREGA column here, so
// SelecionaNotas returns 0 redeliveries for this grid.
TcxGrid* CriaGradeOrdemCompra(TComponent* dono, TWinControl* aba, TDataSource* ds, TcxGridDBTableView*& visao) {
    TcxGrid* g = CriaVisao(
        dono, aba, ds, "cxGridOrdemCompra", "DBTVOrdemCompra",
        {{"TIPO", "Tipo"}, {"MODELO", "Mod"}, {"ESPECIE", "Esp"}, {"SERIE", "Série"}, {"NUMERO_DOCUMENTO", "Documento"},
         {"SITUACAO_NOTA", "Situação"}, {"MODO", "Modo"}, {"CATEGORIA", "Categoria"}, {"ID_ENTIDADE_DEST", "Fornecedor"},
         {"NOME_DEST", "Razão Social"}, {"DATA_EMISSAO", "Emissão"}, {"DATA_SAIDA_ENTRADA", "Movimento"},
         {"VALOR_TOTAL", "Valor Total"}, {"CRIACAO", "Usuário Criação"}, {"ID_NOTA_FISCAL", "", true, "DBTVOrdemCompraIdNotaFiscal"},
         {"CHAVE_ACESSO", "Chave Acesso"}},
        visao);
    // Switched off for the tick column alone; the other columns keep the grid's default.
    visao->GetColumnByFieldName("SEL")->Options.Sorting = false;
    return g;
}

// Turns a field name into the position that a record's Values expects. Returns -1 when the view
// has no such column, and the methods below test for that or pass it on to TextoCelula.
int IndiceColuna(TcxGridTableView* v, const std::string& campo) {
    TcxGridColumn* c = v->GetColumnByFieldName(campo);
    for (int i = 0; i < v->ColumnCount(); ++i)
        if (v->Columns(i) == c) return i;
    return -1;
}

// A missing column (-1) and a null cell both come back as empty text, so a comparison with "1" or
// "Sim" is simply false and callers need no check of their own.
std::string TextoCelula(TcxCustomGridRecord* r, int coluna) {
    if (coluna < 0) return std::string();
    const Variant v = r->Values(coluna);
    return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

// Collects the chave values of ticked rows as the view holds them, so the result follows the order
// on screen and not that of the dataset. A ticked row with a null key is left out, and if either
// column is missing the result is empty.
std::vector<Variant> Marcados(TcxGridTableView* v, const std::string& chave) {
    std::vector<Variant> ids;
    const int sel = IndiceColuna(v, "SEL"), id = IndiceColuna(v, chave);
    if (sel < 0 || id < 0) return ids;
    for (int i = 0; i < v->ViewData()->RowCount(); ++i) {
        TcxCustomGridRecord* r = v->ViewData()->Rows(i);
        if (TextoCelula(r, sel) == "1" && !r->Values(id).IsNullOrEmpty()) ids.push_back(r->Values(id));
    }
    return ids;
}

// Sets SEL to valor on the rows of the grid: 1 ticks, 0 clears. The flag romaneio turns on the
// behaviour of the load tab, which is the 50-note question and the frozen display. A closed list
// is left alone.
void MarcaTodos(TQuery* lista, TcxGridTableView* grade, const char* chave, bool romaneio, int valor) {
    if (!lista->Active()) return;
    // Reopened first: earlier ticks go and the SQL's values come back.
    lista->Close();
    lista->Open();
    lista->First();
    // Rows under a collapsed group aren't among the view's rows, so groups are opened before rows
    // are counted and read.
    grade->ViewData()->Expand(true);
    // A value of -1 means no limit.
    int limite = -1;
    // Asked from 51 rows up and just when ticking: 50 rows go straight through, and clearing isn't
    // limited. Any answer other than yes ticks all rows.
    if (romaneio && valor == 1 && grade->ViewData()->RowCount() > 50 &&
        Application->MessageBox("Deseja selecionar apenas as 50 primeiras NFe´s ?", "Atenção", MB_YESNO | MB_ICONQUESTION) ==
            IDYES) {
        limite = 50;
        // Reopening brought back the ticks the SQL sets for status 'P' and 'D'. Without this pass
        // a 'P' note in row 60 would remain ticked although just the first 50 were asked for.
        for (lista->First(); !lista->Eof(); lista->Next()) MarcaLinha(lista, 0);
    }
    // The keys are copied before anything is edited, since Locate and Post move the dataset the
    // grid is showing. They're taken in screen order, so "the first 50" follows the user's current
    // sorting.
    std::vector<Variant> ids;
    const int c = IndiceColuna(grade, chave);
    for (int r = 0; r < grade->ViewData()->RowCount(); ++r) ids.push_back(c < 0 ? Variant() : grade->ViewData()->Rows(r)->Values(c));
    // Keeps the linked grid from redrawing on each Locate and Post. It has to come after the keys
    // are read from the grid, and EnableControls below is its counterpart.
    if (romaneio) lista->DisableControls();
    int n = 0;
    for (const Variant& id : ids) {
        // The count covers rows visited, including those with a null key or no match, so a limit
        // of 50 can tick fewer than 50 notes.
        if (limite >= 0 && n >= limite) break;
        ++n;
        if (!id.IsNullOrEmpty() && lista->Locate(chave, id)) MarcaLinha(lista, valor);
    }
    if (romaneio) lista->EnableControls();
    lista->First();
}

// Flips each row's current tick. Unlike MarcaTodos it doesn't reopen the query, because that would
// discard the ticks it is meant to flip.
void Inverte(TQuery* lista, TcxGridTableView* grade, const char* chave) {
    if (!lista->Active()) return;
    std::vector<Variant> ids;
    const int c = IndiceColuna(grade, chave);
    for (int r = 0; r < grade->ViewData()->RowCount(); ++r) ids.push_back(c < 0 ? Variant() : grade->ViewData()->Rows(r)->Values(c));
    // Locate runs first, so SEL is read from the row just found. Ticks of 1, 0, 1 become 0, 1, 0,
    // and an empty SEL counts as unticked and becomes 1.
    for (const Variant& id : ids)
        if (!id.IsNullOrEmpty() && lista->Locate(chave, id)) MarcaLinha(lista, Txt(lista, "SEL") == "1" ? 0 : 1);
    lista->First();
}

// Adds the ticked notes to list 1 and returns how many ticked rows are redeliveries. Four ticked
// rows with two marked "Sim" add four ids and return 2. It doesn't clear list 1 itself, so a
// caller wanting just this selection has to do that beforehand.
int SelecionaNotas(TcxGridTableView* grade) {
    int reentregas = 0;
    const int sel = IndiceColuna(grade, "SEL"), re = IndiceColuna(grade, "REENTREGA");
    for (int i = 0; i < grade->ViewData()->RowCount(); ++i) {
        TcxCustomGridRecord* r = grade->ViewData()->Rows(i);
        if (TextoCelula(r, sel) == "1" && TextoCelula(r, re) == "Sim") ++reentregas;
    }
    for (const Variant& id : Marcados(grade, "ID_NOTA_FISCAL")) InsereClausulaIn(1, id);
    return reentregas;
}

// Checks that each selected document may have its billing undone. A row passes if its status is
// 'D', if its exit note names a billed order, if it is flagged as a third-party CTe, or if it is a
// redelivery. One row failing all of these refuses the whole selection. Refusal shows a message
// and then calls Abort(), which raises an exception, so code after the call runs just for an
// accepted selection. The mdfe and cte flags affect the wording alone, with mdfe taking
// precedence.
void VerificaSelecaoFaturamento(TQuery* sel, bool mdfe, bool cte) {
    int linhas = 0;
    bool recusada = false;
    for (sel->First(); !sel->Eof(); sel->Next()) {
        ++linhas;
        // Status 'D' is enough by itself, and skipping here saves the database lookup below.
        if (Txt(sel, "SITUACAO") == "D") continue;
        double faturado = 0;
        try {
            const Variant v = BuscaValor("KODRU_MAT.NOTA_SAIDA", "SEQUENCIAL_PEDIDO_FATURADO", "ID_NOTA_FISCAL", "",
                                         sel->FieldByName(sel->FindField("ID_NOTA_FISCAL") ? "ID_NOTA_FISCAL" : "ID_CTE")->Value());
            faturado = v.IsNullOrEmpty() ? 0 : v.AsFloat();
        } catch (const std::exception&) {
            // A failed lookup counts as having no billed order, so the row must then pass through
            // one of the other conditions.
            faturado = 0;
        }
        if (faturado > 0 || Txt(sel, "CTE_IMPORTADO_TERCEIRO") == "1" || Txt(sel, "REENTREGA") == "Sim") continue;
        recusada = true;
    }
    // The loop left the cursor at the end; callers get the selection back on its first row.
    sel->First();
    if (linhas == 0) {
        Aviso(mdfe ? "Selecione um MDFe para processeguir!" : cte ? "Selecione um CTe para prosseguir!"
                                                                  : "Selecione uma nota para prosseguir!");
        Abort();
    }
    if (recusada) {
        Aviso(mdfe  ? "Somente é permitido Desfazer o faturamento de MDFe´s em digitaçao!"
              : cte ? "Somente é permitido Desfazer o faturamento de CTe´s em digitaçao!"
                    : "Somente é permitido Desfazer o faturamento de notas fiscais em digitaçao!");
        Abort();
    }
}

// Undoes the billing of the ticked notes one at a time, each with its own commit. Checks and
// questions come first, then the work on each row, then the selection is marked again through
// remarcar. If the second of three notes fails, the first remains undone, the second is rolled
// back and the third isn't attempted.
void DesfazerFaturamento(const TContextoDesfazerRomaneio& c) {
    VerificaSelecaoFaturamento(c.selecionar(), false, false);
    if (MessageDlg("Deseja desfazer o faturamento da(s) nota(s) selecionada(s)?", mtConfirmation, {mbYes, mbNo}) != mrYes)
        Abort();
    // Counts the redeliveries in the whole load list, ticked or not, for comparison with the
    // number selected. With 3 in the list and 2 selected the user is asked to confirm; with 3 and
    // 3, or with none in the list, the question is skipped.
    int reentregas = 0;
    for (c.romaneio->First(); !c.romaneio->Eof(); c.romaneio->Next())
        if (Txt(c.romaneio, "REENTREGA") == "Sim") ++reentregas;
    if (reentregas > 0 && reentregas != c.reentregasSelecionadas() &&
        MessageDlg("Atenção! Este Romaneio possui pedidos de Reentrega que não foram selecionados. Deseja continuar?",
                   mtConfirmation, {mbYes, mbNo}) != mrYes)
        Abort();
    // Placed after the checks and questions, so stopping at one of those leaves the screen state
    // untouched.
    c.habilitar(false, false);
    // The listaAtual callback is optional and may also return null; the load list is used in both
    // cases.
    TQuery* lista = c.listaAtual ? c.listaAtual() : nullptr;
    if (!lista) lista = c.romaneio;
    TDatabase* db = TDatabase::FindDatabase("Data_Base");
    // Gathered before the processing loop, because Locate moves the same cursor that this loop
    // walks with.
    std::vector<Variant> marcadas;
    for (lista->First(); !lista->Eof(); lista->Next())
        if (Txt(lista, "SEL") == "1") marcadas.push_back(lista->FieldByName("ID_NOTA_FISCAL")->Value());
    for (const Variant& nota : marcadas) {
        try {
            // The transaction is opened per note, so a failure rolls back the current note without
            // touching those already committed.
            if (db && !db->InTransaction()) db->StartTransaction();
            if (!lista->Locate("ID_NOTA_FISCAL", nota)) continue;
            // Optional veto by the caller, made before any work on the row. It refuses by raising,
            // and RecusaRemessaContaOrdemFechada has a fitting signature.
            if (c.recusaLinha) c.recusaLinha(lista);
            // Copied out of the row, so the calls below don't depend on where the cursor stands.
            const Variant romaneio = lista->FieldByName("SEQUENCIAL_ROMANEIO")->Value(),
                          pedido = lista->FieldByName("SEQUENCIAL_PEDIDO")->Value(),
                          saida = lista->FieldByName("SEQUENCIAL_NOTA_SAIDA")->Value();
            const std::string reentrega = Txt(lista, "REENTREGA");
            TIntegracoesEdoc::enviarReclassificacaoWebhook(romaneio.AsString(), "D");
            QueryPtr b = Consulta("BEGIN KODRU_VEN.PKG_NOTA_SAIDA.DESFAZER_FATURAMENTO(:seq_romaneio, :sequencial_pedido); END;");
            b->ParamByName("seq_romaneio")->SetValue(romaneio);
            b->ParamByName("sequencial_pedido")->SetValue(pedido);
            b->ExecSQL();
            // Redeliveries skip the ICMS steps, as do rows without an exit note. The comparison
            // needs the exact text, accent included, that kSelectLista produces.
            if (reentrega == "Não" && !saida.IsNullOrEmpty()) {
                // The units go back to the other exit notes inside this row's transaction, so a
                // later failure of the row leaves nothing of it behind.
                TIntegracoesEdoc::recalcularUnidadesIcmsStRetido(saida.AsFloat());
                TIntegracoesEdoc::excluirControleICMSSTRetido(saida.AsFloat());
            }
            if (db && db->InTransaction()) db->Commit();
        } catch (const std::exception&) {
            // The rollback comes first, then the screen is enabled and marked again, and the
            // exception goes on to the caller. The remaining notes aren't processed.
            if (db && db->InTransaction()) db->Rollback();
            c.habilitar(true, true);
            c.remarcar(c.selecionar());
            throw;
        }
    }
    MessageDlg("Processamento Concluído!", mtInformation, {mbOK});
    c.remarcar(c.selecionar());
    c.habilitar(true, true);
}

// Looks at the current row and refuses it when the load requires the key, its remittance has a
// closing date, and at least one remittance note is referenced. With 1, a date and 3 notes it
// aborts; with the date null it passes.
void RecusaRemessaContaOrdemFechada(TDataSet* lista) {
    TField* exigir = lista->FindField("EXIGIR_CHAVE_ADIQUIRENTE_ROMAN");
    TField* fechamento = lista->FindField("DATA_FECHAMENTO_REMESSA");
    TField* referenciadas = lista->FindField("NOTA_REMESSA_REFERENCIADA");
    // The non-native query lacks these columns, and the check then doesn't apply.
    if (!exigir || !fechamento || !referenciadas) return;
    if (!exigir->IsNull() && exigir->AsInteger() == 1 && !fechamento->IsNull() && !referenciadas->IsNull() &&
        referenciadas->AsInteger() > 0) {
        Aviso("Atenção! Este Romaneio possui Remessa por Conta e Ordem fechada.\rÉ necessário \"desfazer o fechamento\" "
              "da Remessa por Conta e Ordem desse romaneio para cancelar o faturamento.");
        Abort();
    }
}

// Accepts a note just when the billing day is open for the company and the note falls on that same
// day. Each refusal shows its message and raises through Abort(), so the first failing test is the
// one reported.
void ValidaDataFaturamento(const std::string& dataFaturamento, const std::string& dataNota, int empresa) {
    TDateTime faturamento = 0, nota = 0;
    TryStrToDate(dataFaturamento, faturamento);
    // The note's date may carry a time, in which case the date-only conversion fails and the
    // date-time one is tried.
    if (!TryStrToDate(dataNota, nota)) TryStrToDateTime(dataNota, nota);
    QueryPtr q = Consulta("SELECT situacao FROM kodru_fis.controle_data_faturamento "
                          "WHERE data_faturamento = :data_faturamento AND codigo_empresa = :codigo_empresa");
    // The whole part of a TDateTime is the day and the fraction is the time. Cutting the fraction
    // lets the equality in the SQL match a date stored without a time.
    q->ParamByName("data_faturamento")->SetAsDateTime(static_cast<double>(static_cast<int>(static_cast<double>(faturamento))));
    q->ParamByName("codigo_empresa")->SetAsInteger(empresa);
    q->Open();
    // No row for that day and company gives an empty status, which is refused below with the same
    // message as 'P'.
    const std::string situacao = q->IsEmpty() ? std::string() : Txt(q.get(), "SITUACAO");
    auto recusa = [](const std::string& texto) {
        MessageDlg(texto, mtError, {mbOK});
        Abort();
    };
    if (situacao.empty() || situacao == "P") recusa("Operação não permitida! A Data de Faturamento escolhida não foi aberta! ");
    if (situacao == "F") recusa("Operação não permitida! A Data de Faturamento escolhida está Fechada! ");
    // Compared as whole days, so the hour doesn't matter: a note at 45000.77 and a billing date of
    // 45000 are both day 45000 and pass.
    const int diaNota = static_cast<int>(static_cast<double>(nota)), diaFaturamento = static_cast<int>(static_cast<double>(faturamento));
    if (diaNota < diaFaturamento)
        recusa("Operação não permitida! A nota selecionada não pertence a mesma data de faturamento escolhida na tela "
               "principal! (Data Saída Nota: " + dataNota + " Data de Faturamento: " + dataFaturamento + ")");
    if (diaNota > diaFaturamento) recusa("A Data Movimento " + dataNota + " maior que a Data do Faturamento " + dataFaturamento);
}

// Applies ValidaDataFaturamento to the rows with FORMA_EMISSAO 1, and does nothing unless
// parametro is 1 and the query is open. The first refused row raises out of the loop, so the
// return to the first row happens when all of them pass.
void ControlaDataFaturamento(TQuery* romaneio, int parametro, const std::string& dataFaturamento, int empresa) {
    if (parametro != 1 || !romaneio || !romaneio->Active()) return;
    for (romaneio->First(); !romaneio->Eof(); romaneio->Next())
        if (romaneio->FieldByName("FORMA_EMISSAO")->AsInteger() == 1)
            ValidaDataFaturamento(dataFaturamento, Txt(romaneio, "DATA_SAIDA_ENTRADA"), empresa);
    romaneio->First();
}

// Stores the whole content of arquivo as an attachment of an existing notification. The name
// recorded is nome, independent of the path read. It neither starts nor commits a transaction, so
// that is up to the caller.
void AnexaNotificacao(const Variant& id_notificacao, const std::string& arquivo, const std::string& nome) {
    QueryPtr a = Consulta("INSERT INTO kodru.notificacao_anexo (id_notificacao_anexo, id_notificacao, anexo, nome_arquivo) "
                          "VALUES (:id_anexo, :id_notificacao, :anexo, :nome_arquivo)");
    a->ParamByName("id_anexo")->SetAsFloat(ProximaSequencia("KODRU.SQ_NOTIFICACAO_ANEXO"));
    a->ParamByName("id_notificacao")->SetValue(id_notificacao);
    a->ParamByName("anexo")->SetAsBlob(vs::os::ReadAllBytes(arquivo));
    a->ParamByName("nome_arquivo")->SetAsString(nome);
    a->ExecSQL();
}

// Queues notices to carriers by inserting rows into kodru.notificacao with enviado 0. The selected
// notes in status 'A' go to list 15, which leads to their loads; all notes of those loads are then
// listed, including ones that weren't selected. Each load gives one notice per block of up to ten
// notes and per carrier address. The log callback is required, while anexos may be empty.
void EnviarEmailTransportadora(TQuery* sel, const std::function<void(const std::string&, TColor)>& log,
                               const std::function<void(const Variant&, const std::vector<std::string>&)>& anexos) {
    // Ids left from an earlier run would bring other loads into the query, so the list is emptied
    // first.
    LimpaClausulaIn(15);
    for (sel->First(); !sel->Eof(); sel->Next())
        if (Txt(sel, "SITUACAO") == "A") InsereClausulaIn(15, sel->FieldByName("ID_NOTA_FISCAL")->Value());
    // The company and the note id recorded on the notices come from the last selected row and are
    // shared by all notices of this run, whatever their load.
    sel->Last();
    const Variant empresa = sel->IsEmpty() ? Variant() : sel->FieldByName("CODIGO_EMPRESA")->Value();
    const Variant chave = sel->IsEmpty() ? Variant() : sel->FieldByName("ID_NOTA_FISCAL")->Value();
    QueryPtr t = Consulta(kSqlTransportadora);
    t->Open();
    if (t->IsEmpty()) return;
    log("Enviando e-mail para Transportadora ...", clBlack);
    t->First();
    // This loop has no Next of its own; the inner loop over the notes advances t. That one runs at
    // least once per pass, since the load number was just read from the current row and the count
    // starts at 0.
    while (!t->Eof()) {
        // the log names the load and the carrier by their numbers
        const std::string romaneio = Txt(t.get(), "SEQUENCIAL_ROMANEIO"),
                          numeroTransportadora = Txt(t.get(), "SEQUENCIAL_TRANSPORTADORA"),
                          transportadora = Txt(t.get(), "RAZAO_SOCIAL");
        QueryPtr texto = Consulta("SELECT assunto, mensagem, id_processo_notificacao FROM kodru.auto_texto "
                                  "WHERE id_auto_texto = :id");
        texto->ParamByName("id")->SetValue(t->FieldByName("ID_AUTO_TEXTO")->Value());
        texto->Open();
        QueryPtr enderecos = Consulta(
            "SELECT DISTINCT e.email destino, p.mail_faturamento_saida remetente, p.razao_social FROM kodru_ven.entidade_email e, "
            "kodru_ven.transportadora t, kodru_fis.empresa p WHERE t.sequencial_transportadora = :transportadora "
            "AND e.id_entidade = t.id_entidade AND p.codigo_empresa = :codigo_empresa");
        enderecos->ParamByName("transportadora")->SetValue(t->FieldByName("SEQUENCIAL_TRANSPORTADORA")->Value());
        enderecos->ParamByName("codigo_empresa")->SetValue(empresa);
        enderecos->Open();
        // Reads the plate from the current row of t, so it has to be called before the inner loop
        // moves on to later notes or another load.
        auto preenche = [&](std::string s) {
            s = Substitui(s, "<placa_veiculo>", Txt(t.get(), "PLACA_VEICULO"));
            s = Substitui(s, "<sequencial_romaneio>", romaneio);
            s = Substitui(s, "<razao_social_empresa>", Txt(enderecos.get(), "RAZAO_SOCIAL"));
            return Substitui(s, "<razao_social_transportadora>", transportadora);
        };
        const std::string assunto = preenche(Txt(texto.get(), "ASSUNTO"));
        std::string mensagem = preenche(Txt(texto.get(), "MENSAGEM"));
        std::string notas;
        std::vector<std::string> chaves;
        int contadas = 0;
        // Relies on the query being ordered by load, which keeps a load's notes together. A load
        // with 23 notes is split over three passes of 10, 10 and 3.
        while (!t->Eof() && Txt(t.get(), "SEQUENCIAL_ROMANEIO") == romaneio && contadas < 10) {
            notas += "     Pedido: " + Txt(t.get(), "SEQUENCIAL_PEDIDO") + "\r\n     Nota: " + Txt(t.get(), "NOTA_SAIDA") +
                     "\r\n     Data: " + FormatDateTime("dd/mm/yyyy", t->FieldByName("DATA_EMISSAO")->AsDateTime()) +
                     "\r\n     Chave de Acesso: " + Txt(t.get(), "CHAVE_ACESSO") + "\r\n     Peso Bruto: " +
                     t->FieldByName("PESO_BRUTO")->DisplayText() + " Kg \r\n     Valor Total: R$ " +
                     t->FieldByName("VALOR_TOTAL")->DisplayText() + "\r\n\r\n";
            chaves.push_back(Txt(t.get(), "CHAVE_ACESSO"));
            ++contadas;
            t->Next();
        }
        // Added when the block is full and the next row still belongs to the same load. With 23
        // notes the first two blocks carry it; a load of exactly 10 doesn't.
        if (contadas == 10 && !t->Eof() && Txt(t.get(), "SEQUENCIAL_ROMANEIO") == romaneio) notas += "CONTINUE...";
        // Filled in last because the list exists only once the inner loop has run.
        mensagem = Substitui(mensagem, "<lista_dados_notas>", notas);
        // This test and the next come after the inner loop on purpose: t has already moved past
        // the block, so continue goes on to new rows instead of meeting the same ones again.
        if (texto->IsEmpty()) {
            log("Texto de E-mail da Transportadora (" + numeroTransportadora + ") não configurado!", clBlack);
            continue;
        }
        if (enderecos->IsEmpty()) {
            log("Nenhum e-mail da Transportadora (" + numeroTransportadora + ") configurado!", clBlack);
            continue;
        }
        bool enviado = false;
        for (enderecos->First(); !enderecos->Eof(); enderecos->Next()) {
            TDatabase* db = TDatabase::FindDatabase("Data_Base");
            // When a transaction is already open, the insert joins it, and both commit and
            // rollback are left to whoever opened it.
            const bool propria = db && !db->InTransaction();
            try {
                if (propria) db->StartTransaction();
                const Variant id(ProximaSequencia("KODRU.SQ_NOTIFICACAO"));
                QueryPtr i = Consulta(
                    "INSERT INTO kodru.notificacao (id_notificacao, id_processo_notificacao, data_criacao, "
                    "usuario_criacao, tipo, remetente, destinatario, assunto, mensagem, enviado, tabela, chave, codigo_empresa) "
                    "VALUES (:id, :processo, TRUNC(SYSDATE), TRIM(USER), 'E', :remetente, "
                    ":destinatario, :assunto, :mensagem, 0, 'KODRU_NFE.NOTA_FISCAL', :chave, :codigo_empresa)");
                i->ParamByName("id")->SetValue(id);
                i->ParamByName("processo")->SetValue(texto->FieldByName("ID_PROCESSO_NOTIFICACAO")->Value());
                i->ParamByName("remetente")->SetValue(enderecos->FieldByName("REMETENTE")->Value());
                i->ParamByName("destinatario")->SetValue(enderecos->FieldByName("DESTINO")->Value());
                i->ParamByName("assunto")->SetAsString(assunto);
                i->ParamByName("mensagem")->SetAsMemo(mensagem);
                i->ParamByName("chave")->SetValue(chave);
                i->ParamByName("codigo_empresa")->SetValue(empresa);
                i->ExecSQL();
                // the notice is queued at once; its files follow
                if (propria && db->InTransaction()) db->Commit();
                // Runs after the commit, so if attaching fails the notice already committed stays
                // queued. The error is logged, and this address doesn't count as sent.
                if (anexos) anexos(id, chaves);
                enviado = true;
            } catch (const std::exception&) {
                // The failure is logged and not raised again, so the remaining addresses still get
                // their notice.
                if (propria && db->InTransaction()) db->Rollback();
                log("Erro ao enviar email. Verifique os dados do Remetente e/ou Destinatário", clBlack);
            }
        }
        // One successful address is enough for this line, even if others logged an error.
        if (enviado) log("E-mail do Romaneio (" + romaneio + ") enviado para Transportadora (" + numeroTransportadora + ").",
                         clBlack);
    }
    log("Envio de email para Transportadora finalizado.", clBlack);
}

}  // namespace edoc_romaneio
