/*
 * Splits the cost of an invoice item into lines that can name an account or commitment, a cost
 * object, an asset and a service order. The constructor builds the tab's queries, grid, buttons
 * and menu in code and hooks the dataset events that hold the rules: defaults after insert, checks
 * before post, release of trip expenses after delete. The handlers that add, modify or bring in
 * lines first save the item with PassoGravaItem, then pass the line dataset to a dialog or call a
 * database package. The totals are computed when Q_Total_Custo opens, so they are as fresh as the
 * last AbreTotais. Q_Viagem_Despesa depends on the current line, so the line query has to be
 * opened before it.
 */
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Distribuicao.h"

#include <algorithm>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/C_PesquisaGlobal2.h"
#include "src/core/U_KODRU.h"
#include "src/invoice_items/RegrasSubItem.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Despesa_Novo.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Novo.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Viagem.h"

using namespace vs::itens;

namespace {

// The columns stored per line. SqlLinhas and ConfiguraUpd both build their statements from this
// list, so a column added here is read, inserted and updated together. Columns that come from the
// joins, such as CODIGO_BEM, stay out because they are not columns of the line table.
const char* const kColunas[] = {"ID_OBJETO_CUSTO_ITEM_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA", "CODIGO_MATERIAL",
                                "CODIGO_ALMOXARIFADO", "CODIGO_EMPENHO", "CODIGO_OBJETO_CUSTO", "VALOR", "ID_BEM",
                                "QUANTIDADE_COMBUSTIVEL", "KM_ATUAL", "NUM_OS_MANUTENCAO_INDUSTRIAL",
                                "QUANTIDADE_OS_MANUTENCAO", "NUM_OS_FROTAS", "ID_VIAGEM", "VIAGEM_DESCONTAR_ADIANTAMENTO",
                                "VIAGEM_DESCONTAR_COMISSAO"};

// Builds the select of the item's lines, found by invoice, material and warehouse rather than by
// the item's key. The fleet order wins over the industrial one: a line with NUM_OS_FROTAS 12 shows
// 12 and that order's opening date, while a line with just an industrial order shows its number
// and description.
std::string SqlLinhas() {
    std::string c;
    for (const char* k : kColunas) c += std::string(c.empty() ? "" : ", ") + "O." + k;
    // The commitment joined as optional: a line without one must still be listed to be removed.
    return "SELECT /*PRG #1757*/ " + c +
           ", E.DESCRICAO DESCRICAO_EMPENHO, OC.DESCRICAO DESCRICAO_OBJETO_CUSTO, B.CODIGO_BEM, B.DESCRICAO DESCRICAO_BEM,"
           " NVL(O.NUM_OS_FROTAS, O.NUM_OS_MANUTENCAO_INDUSTRIAL) NUM_OS_SERVICO,"
           " SUBSTR(NVL(TO_CHAR(FO.DATA_ABERTURA, 'DD/MM/YYYY'), MO.DESCRICAO_ORDEM_SERVICO), 1, 255) DESC_ORDEM_SERVICO"
           "  FROM KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA O"
           "  LEFT JOIN KODRU_GER.EMPENHO E ON E.CODIGO_EMPENHO = O.CODIGO_EMPENHO"
           "  LEFT JOIN KODRU_GER.OBJETO_CUSTO OC ON OC.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO"
           "  LEFT JOIN KODRU_FIS.BEM B ON B.ID_BEM = O.ID_BEM"
           "  LEFT JOIN KODRU_FRO.ORDEM_SERVICO FO ON FO.SEQUENCIAL_ORDEM_SERVICO = O.NUM_OS_FROTAS"
           "  LEFT JOIN KODRU_MAN.ORDEM_SERVICO MO ON MO.SEQUENCIAL_ORDEM_SERVICO = O.NUM_OS_MANUTENCAO_INDUSTRIAL"
           " WHERE O.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA AND O.CODIGO_MATERIAL = :MATERIAL"
           "   AND O.CODIGO_ALMOXARIFADO = :ALMOXARIFADO";
}

// Writes the insert, update and delete statements for the line table. Parameters carry the column
// names because TUpdateSQL fills them from the dataset fields of the same name; the separator is
// left out while a list is still empty, giving "A, B", ":A, :B" and "A = :A, B = :B".
void ConfiguraUpd(TUpdateSQL& u) {
    std::string cols, vals, sets;
    for (const char* k : kColunas) {
        cols += std::string(cols.empty() ? "" : ", ") + k;
        vals += std::string(vals.empty() ? ":" : ", :") + k;
        sets += std::string(sets.empty() ? "" : ", ") + k + " = :" + k;
    }
    u.InsertSQL.SetText("INSERT INTO KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA (" + cols + ") VALUES (" + vals + ")");
    // The OLD_ prefix makes TUpdateSQL bind the value the row had when it was read, so the row is
    // still found if a field was edited meanwhile.
    u.ModifySQL.SetText("UPDATE KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA SET " + sets +
                        " WHERE ID_OBJETO_CUSTO_ITEM_ENTRADA = :OLD_ID_OBJETO_CUSTO_ITEM_ENTRADA");
    u.DeleteSQL.SetText(
        "DELETE FROM KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA WHERE ID_OBJETO_CUSTO_ITEM_ENTRADA = :OLD_ID_OBJETO_CUSTO_ITEM_ENTRADA");
}

// The caller still has to assign OnClick; until then the button does nothing when pressed.
TButton* Botao(TComponent* o, TWinControl* p, const char* nome, const char* titulo, const char* dica) {
    auto* b = NovoComponente<TButton>(o, p, nome);
    b->SetCaption(titulo);
    b->SetHint(dica);
    return b;
}

}  // namespace

// Components are created with the editor E as owner, which frees them, so the pointers kept here
// are for access and must not be deleted by hand. The event handlers capture this object, so it
// has to stay alive as long as those events can fire.
TDistribuicaoItem::TDistribuicaoItem(TF_Nota_Entrada_Detalhe_Item_Novo& E) : TAbaItem(E) {
    SetName("Distribuicao");
    TWinControl* aba = E.TabSheet2;
    E.TabSheet2->OnShow = [this](TObject*) { TabSheet2Show(); };
    Q_Objeto_Custo_Empenho = NovoComponente<TQuery>(&E, nullptr, "Q_Objeto_Custo_Empenho");
    Q_Objeto_Custo_Empenho->DatabaseName = "Data_Base";
    // Posted changes wait in the client cache until they are applied, and closing the query drops
    // those not yet applied. Code that reopens the lines must therefore run after the edits were
    // applied.
    Q_Objeto_Custo_Empenho->CachedUpdates = true;
    Q_Objeto_Custo_Empenho->SQL.SetText(SqlLinhas());
    UPD_Objeto_Custo_Empenho = NovoComponente<TUpdateSQL>(&E, nullptr, "UPD_Objeto_Custo_Empenho");
    ConfiguraUpd(*UPD_Objeto_Custo_Empenho);
    // The select joins several tables, so the dataset cannot work out its own write statements;
    // the update object supplies them for the line table alone.
    Q_Objeto_Custo_Empenho->SetUpdateObject(UPD_Objeto_Custo_Empenho);
    DS_Objeto_Custo_Empenho = NovoComponente<TDataSource>(&E, nullptr, "DS_Objeto_Custo_Empenho");
    DS_Objeto_Custo_Empenho->SetDataSet(Q_Objeto_Custo_Empenho);
    // The parameters are bound at every open, so a plain Close and Open is enough to follow a
    // change of invoice, material or warehouse.
    Q_Objeto_Custo_Empenho->BeforeOpen = [this](TDataSet*) {
        Q_Objeto_Custo_Empenho->ParamByName("SEQUENCIAL_NOTA_ENTRADA")->SetAsFloat(N("SEQUENCIAL_NOTA_ENTRADA"));
        Q_Objeto_Custo_Empenho->ParamByName("MATERIAL")->SetAsFloat(N("CODIGO_MATERIAL"));
        Q_Objeto_Custo_Empenho->ParamByName("ALMOXARIFADO")->SetAsFloat(N("CODIGO_ALMOXARIFADO"));
    };
    // Display formats are set after the open because fields not declared in advance are created by
    // opening and lost again on close. FindField returns null for a missing column, which is then
    // skipped.
    Q_Objeto_Custo_Empenho->AfterOpen = [this](TDataSet* d) {
        auto fmt = [d](const char* c, const char* f) {
            if (TField* x = d->FindField(c)) x->DisplayFormat = f;
        };
        fmt("VALOR", ",0.00");
        fmt("QUANTIDADE_COMBUSTIVEL", "##,###,##0.00");
        fmt("KM_ATUAL", "##,###,##0");
        fmt("QUANTIDADE_OS_MANUTENCAO", "###,###,##0.00");
    };
    Q_Objeto_Custo_Empenho->AfterInsert = [this](TDataSet* d) { Q_Objeto_Custo_EmpenhoAfterInsert(d); };
    Q_Objeto_Custo_Empenho->BeforePost = [this](TDataSet* d) { Q_Objeto_Custo_EmpenhoBeforePost(d); };
    Q_Objeto_Custo_Empenho->BeforeDelete = [this](TDataSet* d) {
        // The key is copied before the delete because afterwards the cursor stands on another row,
        // or on none, and AfterDelete could no longer read it.
        excluida_ = d->FieldByName("ID_OBJETO_CUSTO_ITEM_ENTRADA")->Value();
    };
    // In the delete's own transaction: the expenses are released only if the line goes.
    Q_Objeto_Custo_Empenho->AfterDelete = [this](TDataSet*) {
        Executa("UPDATE /*PRG #1757*/ KODRU_FIS.CTE_VIAGEM_DESPESA SET ID_OBJETO_CUSTO_ITEM_ENTRADA = NULL"
                " WHERE ID_OBJETO_CUSTO_ITEM_ENTRADA = :ID",
                {{"ID", excluida_}});
    };

    // The totals are computed here from the item and its invoice, and shown through one row.
    Q_Total_Custo = NovoComponente<TQuery>(&E, nullptr, "Q_Total_Custo");
    Q_Total_Custo->DatabaseName = "Data_Base";
    // The select merely echoes its two parameters as a row, which lets data-bound controls show
    // figures worked out in C++. Without the BeforeOpen handler there would be nothing to show.
    Q_Total_Custo->SQL.SetText("SELECT /*PRG #1757*/ :VALOR_DISTRIBUIDO VALOR_DISTRIBUIDO, :A_DISTRIBUIR A_DISTRIBUIR FROM DUAL");
    Q_Total_Custo->BeforeOpen = [this](TDataSet*) {
        vs::data::Params k{{"N", Variant(N("SEQUENCIAL_NOTA_ENTRADA"))},
                           {"M", Variant(N("CODIGO_MATERIAL"))},
                           {"A", Variant(N("CODIGO_ALMOXARIFADO"))},
                           {"I", Variant(Chave())}};
        TTotaisCusto t;
        auto cab = Linhas("SELECT NVL(TOTAL_PRODUTOS,0), NVL(VALOR_SERVICO,0), NVL(DESCONTOS,0) FROM KODRU_MAT.NOTA_ENTRADA"
                          " WHERE SEQUENCIAL_NOTA_ENTRADA = :N",
                          {k[0]});
        // If the invoice row is not found, these three amounts keep the initial values of
        // TTotaisCusto.
        if (!cab.empty()) {
            t.totalProdutos = Num(cab[0][0]);
            t.valorServico = Num(cab[0][1]);
            t.descontosNota = Num(cab[0][2]);
        }
        // The edited item is left out of this sum because its own discount is taken separately
        // just below; including it would count that discount twice. With discounts of 10, 20 and
        // 30 and the item holding 20, the sum here is 40.
        t.descontoOutrosItens = Num(Valor("SELECT NVL(SUM(VALOR_DESCONTO_ITEM),0) FROM KODRU_MAT.ITEM_ENTRADA"
                                          " WHERE SEQUENCIAL_NOTA_ENTRADA = :N AND SEQUENCIAL_ITEM_ENTRADA <> :I",
                                          {k[0], k[3]}));
        t.descontoItem = N("VALOR_DESCONTO_ITEM");
        // The item being edited, not the first row of its material.
        t.valorMercadoria = N("VALOR_MERCADORIA");
        t.valorTotal = N("VALOR_TOTAL");
        t.despesasAcessorias = N("DESPESAS_ACESSORIAS");
        t.valorFrete = N("VALOR_FRETE");
        // Summed from the table, so a line still waiting in the dataset's cache does not count
        // yet. NVL turns the null sum of an item without lines into 0.
        t.distribuido = Num(Valor("SELECT NVL(SUM(VALOR),0) FROM KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA"
                                  " WHERE SEQUENCIAL_NOTA_ENTRADA = :N AND CODIGO_MATERIAL = :M",
                                  {k[0], k[1]}));
        TResultadoTotais r = TotaisCusto(t);
        Q_Total_Custo->ParamByName("VALOR_DISTRIBUIDO")->SetAsFloat(r.distribuido);
        Q_Total_Custo->ParamByName("A_DISTRIBUIR")->SetAsFloat(r.aDistribuir);
    };
    Q_Total_Custo->AfterOpen = [](TDataSet* d) {
        for (const char* c : {"VALOR_DISTRIBUIDO", "A_DISTRIBUIR"})
            if (TField* f = d->FindField(c)) f->DisplayFormat = ",0.00";
    };
    DS_Total_Custo = NovoComponente<TDataSource>(&E, nullptr, "DS_Total_Custo");
    DS_Total_Custo->SetDataSet(Q_Total_Custo);
    Q_Viagem_Despesa = NovoComponente<TQuery>(&E, nullptr, "Q_Viagem_Despesa");
    Q_Viagem_Despesa->DatabaseName = "Data_Base";
    Q_Viagem_Despesa->SQL.SetText("SELECT /*PRG #1757*/ ID_CTE_VIAGEM, ID_CTE_VIAGEM_DESPESA FROM KODRU_FIS.CTE_VIAGEM_DESPESA"
                                  " WHERE ID_OBJETO_CUSTO_ITEM_ENTRADA = :ID_OBJETO_CUSTO_ITEM_ENTRADA");
    Q_Viagem_Despesa->BeforeOpen = [this](TDataSet*) {
        // With no current line the id -1 is bound, so the query can still be opened instead of
        // failing on a field read from a closed dataset.
        Variant id = Q_Objeto_Custo_Empenho->Active() && !Q_Objeto_Custo_Empenho->IsEmpty()
                         ? Q_Objeto_Custo_Empenho->FieldByName("ID_OBJETO_CUSTO_ITEM_ENTRADA")->Value()
                         : Variant(-1.0);
        Q_Viagem_Despesa->ParamByName("ID_OBJETO_CUSTO_ITEM_ENTRADA")->SetValue(id);
    };
    Q_VerificaOrdemServicoIndustrial = NovoComponente<TQuery>(&E, nullptr, "Q_VerificaOrdemServicoIndustrial");
    Q_VerificaOrdemServicoIndustrial->DatabaseName = "Data_Base";
    // Follows the invoice to its delivered purchase orders, their purchase processes and the
    // requests that name a service order. DISTINCT is needed because several purchase orders can
    // lead to the same one. An ORDEM of 0 or null lifts the filter and lists them all.
    Q_VerificaOrdemServicoIndustrial->SQL.SetText(
        "SELECT /*PRG #1757*/ DISTINCT SC.SEQUENCIAL_ORDEM_SERVICO FROM KODRU_MAT.ORDEM_COMPRA_ENTREGUE OCE,"
        " KODRU_MAT.ORDEM_COMPRA OC, KODRU_MAT.PROCESSO_COMPRA PC, KODRU_MAT.SOLICITACAO_COMPRA SC"
        " WHERE OCE.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA AND OC.ANO_ORDEM_COMPRA = OCE.ANO_ORDEM_COMPRA"
        " AND OC.NUMERO_ORDEM_COMPRA = OCE.NUMERO_ORDEM_COMPRA AND PC.ANO_PROCESSO = OC.ANO_PROCESSO_COMPRA"
        " AND PC.NUMERO_PROCESSO = OC.NUMERO_PROCESSO_COMPRA AND SC.ANO_PROCESSO = PC.ANO_PROCESSO"
        " AND SC.NUMERO_PROCESSO = PC.NUMERO_PROCESSO AND SC.SEQUENCIAL_ORDEM_SERVICO IS NOT NULL"
        " AND (NVL(:ORDEM, 0) = 0 OR SC.SEQUENCIAL_ORDEM_SERVICO = :ORDEM) ORDER BY SC.SEQUENCIAL_ORDEM_SERVICO");
    // The line's id is bound in BeforeOpen, so moving to another line requires a close and reopen.
    // A closed expense query is left closed, which keeps scrolling from opening it before Abre
    // does.
    Q_Objeto_Custo_Empenho->AfterScroll = [this](TDataSet*) {
        if (Q_Viagem_Despesa->Active()) {
            Q_Viagem_Despesa->Close();
            Q_Viagem_Despesa->Open();
        }
    };

    cxGridDistribuicao = NovoComponente<TDBGrid>(&E, aba, "cxGridDistribuicao");
    cxGridDistribuicao->SetDataSource(DS_Objeto_Custo_Empenho);
    cxGridDistribuicao->SetReadOnly(true);
    b_add_obj_custo_empenho = Botao(&E, aba, "b_add_obj_custo_empenho", "Adiciona", "Adiciona um novo registro");
    b_modify_obj_custo_empenho = Botao(&E, aba, "b_modify_obj_custo_empenho", "Modifica", "Edita o registro corrente");
    b_exc_obj_custo_empenho = Botao(&E, aba, "b_exc_obj_custo_empenho", "Exclui", "Exclui o registro corrente");
    btnDespesa = Botao(&E, aba, "btnDespesa", "Despesa", "Incluir despesas de viagem");
    b_add_obj_custo_empenho->OnClick = [this](TObject*) { b_add_obj_custo_empenhoClick(); };
    b_modify_obj_custo_empenho->OnClick = [this](TObject*) { b_modify_obj_custo_empenhoClick(); };
    b_exc_obj_custo_empenho->OnClick = [this](TObject*) { b_exc_obj_custo_empenhoClick(); };
    btnDespesa->OnClick = [this](TObject*) { btnDespesaClick(); };
    // Double click goes through the button rather than straight to the handler, so it follows the
    // button's own state.
    cxGridDistribuicao->OnDblClick = [this](TObject*) { b_modify_obj_custo_empenho->Click(); };
    Panel5 = NovoComponente<TPanel>(&E, aba, "Panel5");
    Edit2 = NovoComponente<TEdit>(&E, Panel5, "Edit2");
    auto* rotuloTabela = NovoComponente<TLabel>(&E, Panel5, "lblEdit2");
    rotuloTabela->SetCaption("Tabela");
    rotuloTabela->SetFocusControl(Edit2);
    SpeedButton1 = Botao(&E, Panel5, "SpeedButton1", "...", "");
    SpeedButton2 = Botao(&E, Panel5, "SpeedButton2", "Aplicar", "");
    Label29 = NovoComponente<TLabel>(&E, Panel5, "Label29");
    SpeedButton1->OnClick = [this](TObject*) { SpeedButton1Click(); };
    SpeedButton2->OnClick = [this](TObject*) { SpeedButton2Click(); };
    Edit2->OnExit = [this](TObject*) { Edit2Exit(); };
    // The key opens the same search as the "..." button, and does so just while that button is
    // enabled.
    Edit2->OnKeyDown = [this](TObject*, Word& Key, TShiftState) {
        if (Key == 114 && SpeedButton1->Enabled()) SpeedButton1->Click();
    };

    // The editor's PopupMenu2 on the grid; each item clicks its button.
    Despesa1 = NovoItemMenu(&E, E.PopupMenu2, "Despesa1", "Despesa", "");
    E.Adiciona1->OnClick = [this](TObject*) { b_add_obj_custo_empenho->Click(); };
    E.Modifica1->OnClick = [this](TObject*) { b_modify_obj_custo_empenho->Click(); };
    E.Exclui1->OnClick = [this](TObject*) { b_exc_obj_custo_empenho->Click(); };
    Despesa1->OnClick = [this](TObject*) { btnDespesa->Click(); };
    cxGridDistribuicao->SetPopupMenu(E.PopupMenu2);
    // The order of this table matters: Abre and TabSheet2Show reach columns by position. Position
    // 2 is CODIGO_EMPENHO, 6 and 7 are fuel quantity and odometer, 8 and 9 the service order and
    // its quantity. A column inserted in the middle means changing those indexes too.
    const std::pair<const char*, const char*> colunas[] = {
        {"CODIGO_OBJETO_CUSTO", "Objeto Custo"}, {"DESCRICAO_OBJETO_CUSTO", "Descrição"}, {"CODIGO_EMPENHO", "Empenho"},
        {"DESCRICAO_EMPENHO", "Descrição"},      {"CODIGO_BEM", "Bem"},                   {"VALOR", "Valor"},
        {"QUANTIDADE_COMBUSTIVEL", "Qtde. Comb"}, {"KM_ATUAL", "Km Atual"},               {"NUM_OS_SERVICO", "OS"},
        {"QUANTIDADE_OS_MANUTENCAO", "Qtde. OS"}};
    for (const auto& [campo, titulo] : colunas) {
        TColumn* c = cxGridDistribuicao->Columns()->Add();
        c->SetFieldName(campo);
        c->Title()->SetCaption(titulo);
    }

    // The two line dialogs are created last, when the datasets and buttons of the object they
    // receive already exist. They live as long as the editor and are reused for line after line.
    F_Detalhe = new TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo(&E, *this);
    F_Viagem = new TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Viagem(&E, *this);
}

// Reads a numeric setting of the item's category. A closed or empty query, or a field it does not
// have, gives 0, so callers that test for 1 treat a missing setting as switched off.
double TDistribuicaoItem::Categoria(const std::string& c) const {
    TQuery* q = F.Q_Categoria;
    if (!q->Active() || q->IsEmpty()) return 0;
    TField* f = q->FindField(c);
    return f ? Num(f->Value()) : 0;
}

// The setting is compared as text, so a value other than "1", including an empty one, leaves the
// mode off.
bool TDistribuicaoItem::PlanoContasUnificado() const { return VarToStr(ValorConfiguracao("plano_contas_unificado")) == "1"; }

// True when the material has both the family and the group that the fleet parameters of the
// company name as fuel. A company without a parameter row gives a count of 0, hence false.
bool TDistribuicaoItem::MaterialFamiliaCombustivel() const {
    return Num(Valor("SELECT COUNT(*) FROM KODRU_MAT.MATERIAL M, KODRU_FRO.PARAMETRO_EMPRESA P WHERE M.CODIGO_MATERIAL = :M"
                     " AND P.CODIGO_EMPRESA = :E AND M.CODIGO_FAMILIA = P.CODIGO_FAMILIA_COMBUSTIVEL"
                     " AND M.CODIGO_GRUPO = P.CODIGO_GRUPO_COMBUSTIVEL",
                     {{"M", Variant(N("CODIGO_MATERIAL"))}, {"E", Variant(NC("CODIGO_EMPRESA"))}})) > 0;
}

// Prepares the tab for the current item. UtilizaDespesaViagem is read here and kept, so a change
// of category takes effect at the next Abre.
void TDistribuicaoItem::Abre() {
    UtilizaDespesaViagem = Categoria("UTILIZA_DESPESA_VIAGEM") == 1;
    Panel5->SetVisible(PlanoContasUnificado());
    // In the unified mode CODIGO_EMPENHO holds a ledger account instead of a commitment, so the
    // column changes its heading but not its field.
    cxGridDistribuicao->Columns()->Items(2)->Title()->SetCaption(PlanoContasUnificado() ? "Conta Contábil" : "Empenho");
    TabSheet2Show();
    btnDespesa->SetEnabled(b_exc_obj_custo_empenho->Enabled());
    Q_Objeto_Custo_Empenho->Close();
    // Opened before the expense query, whose BeforeOpen takes the id of the current line from
    // here.
    Q_Objeto_Custo_Empenho->Open();
    Q_Viagem_Despesa->Close();
    Q_Viagem_Despesa->Open();
    AbreTotais();
}

// Shows the fuel and service order columns only where the item needs them. It runs from Abre and
// again whenever the tab is shown, because material and category may have changed on another tab
// in between.
void TDistribuicaoItem::TabSheet2Show() {
    const bool combustivel = MaterialFamiliaCombustivel() && Categoria("INFORMAR_EQUIPAMENTO_ITEM") == 1;
    cxGridDistribuicao->Columns()->Items(6)->SetVisible(combustivel);
    cxGridDistribuicao->Columns()->Items(7)->SetVisible(combustivel);
    const bool os = Categoria("EXIGE_OS_MNT_APLICACAO_DIRETA") == 1;
    cxGridDistribuicao->Columns()->Items(8)->SetVisible(os);
    cxGridDistribuicao->Columns()->Items(9)->SetVisible(os);
}

// Once closed, ADistribuir and Distribuido both answer 0 until AbreTotais runs again.
void TDistribuicaoItem::Fecha() {
    Q_Objeto_Custo_Empenho->Close();
    Q_Viagem_Despesa->Close();
    Q_Total_Custo->Close();
}

// Reopening is what recalculates, since the sums are made in BeforeOpen. Call it after lines or
// item amounts have been written and before relying on ADistribuir.
void TDistribuicaoItem::AbreTotais() {
    Q_Total_Custo->Close();
    Q_Total_Custo->Open();
}

// Gives 0 both when nothing is left and when the totals are closed, so a 0 alone does not prove
// that the item is fully distributed.
double TDistribuicaoItem::ADistribuir() const {
    return Q_Total_Custo->Active() ? Num(Q_Total_Custo->FieldByName("A_DISTRIBUIR")->Value()) : 0;
}
double TDistribuicaoItem::Distribuido() const {
    return Q_Total_Custo->Active() ? Num(Q_Total_Custo->FieldByName("VALOR_DISTRIBUIDO")->Value()) : 0;
}

// Leaves the two editor controls usable while the item has no lines. Lines are stored with the
// material code and found by it, so changing the material under them would leave them behind. A
// closed query counts as having no lines.
void TDistribuicaoItem::AtualizaMaterial() {
    const bool vazio = !Q_Objeto_Custo_Empenho->Active() || Q_Objeto_Custo_Empenho->IsEmpty();
    F.DBEdit1->SetEnabled(vazio);
    F.b_fornecedor->SetEnabled(vazio);
}

void TDistribuicaoItem::b_add_obj_custo_empenhoClick() {
    if (!b_add_obj_custo_empenho->Enabled()) return;
    // The warehouse check runs if a warehouse is given and the host supplied the callback; an
    // empty answer ends the add before anything is saved. Focus moves only on a visible form, as a
    // hidden one cannot take it.
    if (N("CODIGO_ALMOXARIFADO") > 0 && F.Contexto.ValidaAlmoxarifado &&
        F.Contexto.ValidaAlmoxarifado(N("CODIGO_ALMOXARIFADO"), NC("CODIGO_EMPRESA"), N("CODIGO_MATERIAL")).empty()) {
        if (F.Visible()) Foca(F.DBEdit1);
        F.cbTipoAplicacao->SetChecked(false);
        return;
    }
    // The item is saved first because the totals and the new line depend on its stored keys and
    // amounts.
    PassoGravaItem();
    AbreTotais();
    // Both figures are needed: 0 left with 500 distributed means the item is used up and the add
    // is refused, while 0 left with 0 distributed is an item without amounts yet, which may go on.
    if (ADistribuir() == 0 && Distribuido() > 0) Recusa("Não há mais Saldo a ser Distribuído!!!");
    if (!F.ValidaNotaAlmoxarifado()) return;
    Q_Objeto_Custo_Empenho->Close();
    Q_Objeto_Custo_Empenho->Open();
    if (UtilizaDespesaViagem) {
        F_Viagem->ModoConsulta = false;
        // Inserting into the dataset fires AfterInsert, which proposes the remaining balance as
        // the line's value. That is why the totals were refreshed further up.
        F_Viagem->NovoRegistro(Q_Objeto_Custo_Empenho);
    } else {
        F_Detalhe->NovoRegistro(Q_Objeto_Custo_Empenho);
    }
    AtualizaMaterial();
}

void TDistribuicaoItem::b_modify_obj_custo_empenhoClick() {
    if (!b_modify_obj_custo_empenho->Enabled()) return;
    // Changing nothing is no way to add a line without the checks of "Adiciona".
    if (!Q_Objeto_Custo_Empenho->Active() || Q_Objeto_Custo_Empenho->IsEmpty()) return;
    PassoGravaItem();
    // Tested a second time because saving the item can change the state of the buttons.
    if (!b_modify_obj_custo_empenho->Enabled()) return;
    if (UtilizaDespesaViagem) {
        F_Viagem->ModoConsulta = true;
        F_Viagem->AlteraRegistro(Q_Objeto_Custo_Empenho);
    } else {
        F_Detalhe->AlteraRegistro(Q_Objeto_Custo_Empenho);
    }
}

void TDistribuicaoItem::b_exc_obj_custo_empenhoClick() {
    if (!b_exc_obj_custo_empenho->Enabled()) return;
    if (!Q_Objeto_Custo_Empenho->Active() || Q_Objeto_Custo_Empenho->IsEmpty()) return;
    // Trip lines are deleted through F_Detalhe as well; the dataset's own delete events release
    // their expenses, so no separate path is needed.
    F_Detalhe->ExcluiRegistro(Q_Objeto_Custo_Empenho);
    AbreTotais();
    AtualizaMaterial();
}

// Fills in a new line. The id is drawn from the sequence now rather than at save time because
// BeforePost excludes the line by its id: compared with a null id, "<>" matches no row and the
// other lines would sum to 0.
void TDistribuicaoItem::Q_Objeto_Custo_EmpenhoAfterInsert(TDataSet* d) {
    d->FieldByName("ID_OBJETO_CUSTO_ITEM_ENTRADA")->SetAsFloat(ProximaSequencia("kodru_mat.sq_objeto_custo_item_entrada"));
    // Proposes all that is left, which the user may lower. With 1000 to distribute and 600 already
    // in other lines, the new line starts at 400.
    d->FieldByName("VALOR")->SetAsFloat(ADistribuir());
    d->FieldByName("CODIGO_MATERIAL")->SetAsFloat(N("CODIGO_MATERIAL"));
    d->FieldByName("CODIGO_ALMOXARIFADO")->SetAsFloat(N("CODIGO_ALMOXARIFADO"));
    d->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->SetAsFloat(N("SEQUENCIAL_NOTA_ENTRADA"));
    d->FieldByName("VIAGEM_DESCONTAR_ADIANTAMENTO")->SetAsFloat(0);
    d->FieldByName("VIAGEM_DESCONTAR_COMISSAO")->SetAsFloat(0);
}

// Checks a line before it is posted and completes fields derived from others. The order counts:
// ID_BEM is resolved before it is tested, and the cost object is checked before it may be cleared.
// An exception raised here cancels the post and leaves the line in edit.
void TDistribuicaoItem::Q_Objeto_Custo_EmpenhoBeforePost(TDataSet* d) {
    auto n = [d](const char* c) { return Num(d->FieldByName(c)->Value()); };
    auto vazio = [d](const char* c) { return d->FieldByName(c)->Value().IsNullOrEmpty(); };
    const bool viagem = UtilizaDespesaViagem;
    // 1. Balance over the other lines of the same warehouse.
    TSaldoLinha s;
    s.valorMercadoria = N("VALOR_MERCADORIA");
    s.despesasAcessorias = N("DESPESAS_ACESSORIAS");
    s.valorIpi = N("VALOR_IPI");
    s.valorFrete = N("VALOR_FRETE");
    s.valorIcmsSt = N("VALOR_ICMS_ST");
    // The line itself is left out, or its stored value would be held against its new one. Changing
    // a line from 300 to 400 while the others hold 600 compares 400 with a balance reduced by 600,
    // not by 900.
    s.outrasLinhas = Num(Valor("SELECT NVL(SUM(VALOR),0) FROM KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA WHERE"
                               " SEQUENCIAL_NOTA_ENTRADA = :N AND CODIGO_MATERIAL = :M AND CODIGO_ALMOXARIFADO = :A"
                               " AND ID_OBJETO_CUSTO_ITEM_ENTRADA <> :ID",
                               {{"N", d->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value()},
                                {"M", d->FieldByName("CODIGO_MATERIAL")->Value()},
                                {"A", d->FieldByName("CODIGO_ALMOXARIFADO")->Value()},
                                {"ID", d->FieldByName("ID_OBJETO_CUSTO_ITEM_ENTRADA")->Value()}}));
    if (!ValorCabeNoSaldo(n("VALOR"), s)) Recusa("Valor maior que saldo a ser Distribuído!");
    // 2. A trip line names its account.
    if (viagem && vazio("CODIGO_EMPENHO")) {
        MessageDlg("É obrigatório a escolha de uma Conta Contábil!", mtWarning, {mbOK});
        Foca(F_Viagem->DBEdit2);
        // Abort raises a silent exception: the post is cancelled without a second message, as the
        // user has already been told and focus is on the field to fill.
        Abort();
    }
    // 3. Equipment on items.
    if (Categoria("INFORMAR_EQUIPAMENTO_ITEM") == 1) {
        // The user works with CODIGO_BEM, but the table stores ID_BEM, so the key is looked up
        // again at each post. Clearing the code clears the key too, which stops an earlier asset
        // from staying on the line.
        if (vazio("CODIGO_BEM"))
            d->FieldByName("ID_BEM")->SetValue(Variant::Null());
        else
            d->FieldByName("ID_BEM")->SetValue(BuscaValor("KODRU_FIS.BEM", "ID_BEM", "CODIGO_BEM", "", d->FieldByName("CODIGO_BEM")->Value()));
        // A trip line may go without an asset; on other lines the asset is required and must have
        // no write-off date.
        if (!viagem) {
            if (vazio("ID_BEM")) {
                MessageDlg("É obrigatório a escolha de um patrimônio!", mtWarning, {mbOK});
                Foca(F_Detalhe->DBEdit4);
                Abort();
            }
            if (!BuscaValor("KODRU_FIS.BEM", "DATA_BAIXA", "ID_BEM", "", d->FieldByName("ID_BEM")->Value()).IsNullOrEmpty())
                Recusa("OPERAÇÃO NÃO PERMITIDA! O Bem informado já foi baixado. Por favor verifique.", mtError);
        }
        if (!vazio("CODIGO_OBJETO_CUSTO")) {
            // A cost object tied to no asset passes. Otherwise the asset with the lowest ID_BEM
            // decides: a date in its DATA_BAIXA refuses the line.
            auto b = Linhas("SELECT DATA_BAIXA FROM KODRU_FIS.BEM WHERE CODIGO_OBJETO_CUSTO = :O ORDER BY ID_BEM",
                            {{"O", d->FieldByName("CODIGO_OBJETO_CUSTO")->Value()}});
            if (!b.empty() && !b[0][0].IsNullOrEmpty())
                Recusa("OPERAÇÃO NÃO PERMITIDA! O Objeto de Custo informado está vinculado a um Bem que já foi baixado. Por "
                       "favor verifique.",
                       mtError);
        }
    }
    // 4. Unified chart of accounts.
    if (PlanoContasUnificado()) {
        TQuery* cc = F_Detalhe->verifica_conta_contabil(n("CODIGO_EMPENHO"));
        // An account the query does not find counts as having neither cost objects nor a cost
        // centre, so the permission check is skipped and the cost object is cleared below.
        const double objetos = cc->IsEmpty() ? 0 : Num(cc->FieldByName("POSSUI_OBJETO_CUSTO")->Value());
        const double centro = cc->IsEmpty() ? 0 : Num(cc->FieldByName("POSSUI_CENTRO_CUSTO")->Value());
        if (objetos >= 1) {
            // The account has a list of permitted cost objects, so the chosen one must be on it
            // and active. A line without a cost object also counts 0 here and is refused, because
            // null equals nothing in SQL.
            double ok = Num(Valor("SELECT COUNT(*) FROM KODRU_FIS.CONTA_CONTABIL_OBJETO_CUSTO C, KODRU_GER.OBJETO_CUSTO O"
                                  " WHERE C.CODIGO_CONTA_CONTABIL = :C AND O.CODIGO_OBJETO_CUSTO = C.CODIGO_OBJETO_CUSTO"
                                  " AND O.ATIVO = 1 AND C.CODIGO_OBJETO_CUSTO = :O",
                                  {{"C", cc->FieldByName("CODIGO_CONTA_CONTABIL")->Value()},
                                   {"O", d->FieldByName("CODIGO_OBJETO_CUSTO")->Value()}}));
            if (ok == 0)
                Recusa("Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ", mtError);
        }
        // An account without a cost centre cannot carry a cost object, so whatever was entered is
        // dropped instead of refused.
        if (centro == 0) d->FieldByName("CODIGO_OBJETO_CUSTO")->SetValue(Variant::Null());
        // An empty account is let through at this point; for trip lines step 2 has already
        // required one.
        if (!vazio("CODIGO_EMPENHO") && !F_Detalhe->ContaFinanceiraDaEmpresa(n("CODIGO_EMPENHO")))
            Recusa("Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! É necessário "
                   "configurá-la no cadastro de Plano de Contas! ",
                   mtError);
    }
    // The service order is demanded when the category asks for it, its order type is "M" and the
    // situation is not "F". The dataset tests stand before FieldByName because && stops at the
    // first false, so the field is not read from a closed query.
    const bool exigeOS = Categoria("EXIGE_OS_MNT_APLICACAO_DIRETA") == 1 && F.Q_Categoria->Active() &&
                         !F.Q_Categoria->IsEmpty() && F.Q_Categoria->FieldByName("TIPO_OS_APLICACAO_DIRETA")->AsString() == "M" &&
                         TC("SITUACAO") != "F";
    // 5. Fuel and the service order.
    if (!viagem) {
        // Quantity must be above 0 and the odometer at least 1, so a reading of 0 is refused. The
        // rule holds only when the category also asks for equipment, the same condition that makes
        // the two columns visible.
        if (MaterialFamiliaCombustivel() && Categoria("INFORMAR_EQUIPAMENTO_ITEM") == 1 &&
            (n("QUANTIDADE_COMBUSTIVEL") <= 0 || n("KM_ATUAL") < 1))
            Recusa("O Material pertence a um Grupo da Família combustível. \rOs campos Quantidade e KM Atual são obrigatórios!");
        if (exigeOS && n("NUM_OS_MANUTENCAO_INDUSTRIAL") == 0)
            Recusa("Atenção! A categoria exige que seja informada a ordem de serviço na distribuição financeira do item!");
    }
    // 6. The executed quantity.
    if (exigeOS && n("QUANTIDADE_OS_MANUTENCAO") == 0)
        Recusa("Atenção! A categoria exige que seja informada a quantidade executada da ordem de serviço na distribuição "
               "financeira do item!");
    // 7. The order must be one the invoice's purchase orders lead to, when they lead to any.
    if (!viagem && exigeOS && n("NUM_OS_MANUTENCAO_INDUSTRIAL") != 0) {
        const std::vector<double> ordens = OrdensServicoDaNota();
        // If the invoice leads to orders 101 and 205, a line naming 300 is refused; if it leads to
        // none, 300 is accepted. Comparing doubles for equality works here because whole numbers
        // of this kind are held exactly.
        if (!ordens.empty() && std::find(ordens.begin(), ordens.end(), n("NUM_OS_MANUTENCAO_INDUSTRIAL")) == ordens.end())
            Recusa("Atenção! A categoria exige que seja informada a ordem de serviço na distribuição financeira do item que "
                   "esteja relacionado com as Orden(s) de Compra(s) informado(s) na Nota de Entrada!");
    }
}

std::vector<double> TDistribuicaoItem::OrdensServicoDaNota() {
    TQuery* q = Q_VerificaOrdemServicoIndustrial;
    q->Close();
    q->ParamByName("SEQUENCIAL_NOTA_ENTRADA")->SetAsFloat(N("SEQUENCIAL_NOTA_ENTRADA"));
    // 0 switches off the query's own filter, so the caller gets the whole list and can tell "no
    // orders at all" from "not this order".
    q->ParamByName("ORDEM")->SetAsFloat(0);
    q->Open();
    std::vector<double> ordens;
    for (q->First(); !q->Eof(); q->Next()) ordens.push_back(q->Fields[0]->AsFloat());
    return ordens;
}

void TDistribuicaoItem::SpeedButton1Click() {
    Foca(Edit2);
    Variant v = F_PesquisaGlobal2->Open(
        "SELECT /*PRG #1757*/ ID_TABELA_RATEIO \"Tabela\", DESCRICAO \"Descrição\" FROM KODRU_GER.TABELA_RATEIO", 1, 2, 1,
        pgWordSearch);
    // Closing the search without a choice leaves the table number as it was.
    if (v.IsNullOrEmpty()) return;
    Edit2->SetText(VarToStr(v));
    // Setting the text from code does not fire OnExit, so the description is refreshed by a direct
    // call; the confirmation in SpeedButton2Click quotes it.
    Edit2Exit();
}

// Looks up the description for the typed table. Empty text leaves the caption alone, and
// SpeedButton2Click stops on empty text before it would quote it.
void TDistribuicaoItem::Edit2Exit() {
    const std::string t = Trim(Edit2->Text());
    if (t.empty()) return;
    Label29->SetCaption(VarToStr(BuscaValor("KODRU_GER.TABELA_RATEIO", "DESCRICAO", "ID_TABELA_RATEIO", "", Variant(t))));
}

// Creates the item's lines from an apportionment table, after the item is saved and the user
// agrees.
void TDistribuicaoItem::SpeedButton2Click() {
    PassoGravaItem();
    const std::string t = Trim(Edit2->Text());
    if (t.empty()) return;
    if (MessageDlg("Deseja incluir a Distribuição Financeira com base na Tabela " + Label29->Caption() + "?", mtConfirmation,
                   mbYesNo) != mrYes)
        return;
    // The block commits on its own, so its lines remain even if the user later leaves the editor.
    // They are written in the database and do not pass through this dataset's insert and post
    // events. Text that is no number makes StrToFloat raise before the block is sent.
    Executa("BEGIN /*PRG #1757*/ kodru_ger.pkg_tabela_rateio_item.incluir_distribuicao_entrada(p_id_tabela_rateio => :T,"
            " p_codigo_almoxarifado => :A, p_codigo_material => :M, p_sequencial_nota_entrada => :N); COMMIT; END;",
            {{"T", Variant(StrToFloat(t))},
             {"A", Variant(N("CODIGO_ALMOXARIFADO"))},
             {"M", Variant(N("CODIGO_MATERIAL"))},
             {"N", Variant(NC("SEQUENCIAL_NOTA_ENTRADA"))}});
    // The package wrote behind the dataset's back, so the lines show up only after a reopen.
    Q_Objeto_Custo_Empenho->Close();
    Q_Objeto_Custo_Empenho->Open();
    AbreTotais();
    AtualizaMaterial();
}

void TDistribuicaoItem::btnDespesaClick() {
    PassoGravaItem();
    // Reloads everything the dialog may have changed, lines first because the expense query reads
    // the current one. It runs whatever way the dialog ends, as its result is not examined.
    auto reabre = [this] {
        Q_Objeto_Custo_Empenho->Close();
        Q_Objeto_Custo_Empenho->Open();
        Q_Viagem_Despesa->Close();
        Q_Viagem_Despesa->Open();
        AbreTotais();
        AtualizaMaterial();
    };
    // A fresh dialog is built for each use. The editor is its owner, but the smart pointer frees
    // it earlier, so dialogs do not pile up until the editor closes.
    std::unique_ptr<TF_Nota_Entrada_Detalhe_Item_Despesa_Novo, TComponentFree> f(
        new TF_Nota_Entrada_Detalhe_Item_Despesa_Novo(&F, *this));
    try {
        f->Q_ViagemDespesa->Close();
        f->Q_ViagemDespesa->ParamByName("codigo_empresa")->SetAsFloat(NC("CODIGO_EMPRESA"));
        f->Q_ViagemDespesa->ParamByName("codigo_fornecedor")->SetAsFloat(NC("CODIGO_FORNECEDOR"));
        f->Q_ViagemDespesa->Open();
        f->ShowModal();
    } catch (...) {
        // The dialog goes before the reload, so its own query is gone when the tab reads the data
        // again. The screen is brought up to date on failure too, and the bare throw then passes
        // on the original exception.
        f.reset();
        reabre();
        throw;
    }
    f.reset();
    reabre();
}

// Has the database package update the distribution of the item given by its key. The item is saved
// first so that the package works on current amounts; the block commits by itself, and lines and
// totals are then read again.
void TDistribuicaoItem::AtualizarDistribuicaoFinanceira() {
    PassoGravaItem();
    Executa("BEGIN /*PRG #1757*/ KODRU_MAT.PKG_ITEM_ENTRADA.atualizar_distribuicao_financ(:I); COMMIT; END;",
            {{"I", Variant(Chave())}});
    Q_Objeto_Custo_Empenho->Close();
    Q_Objeto_Custo_Empenho->Open();
    AbreTotais();
}
