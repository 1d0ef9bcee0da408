// The advances and compensation dialogs of a payable generation (see the header).

#include "src/invoices/U_Nota_Entrada_Detalhe_Titulos_Dialogos.h"

#include <vector>

#include "platform/ui/Dialogs.h"
#include "src/core/C_EntryGrid2.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Controles.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo_Comum.h"

using namespace nota_entrada_detalhe;

// The constructors do not assign these pointers. Each destructor sets its own back to null, and
// only while it still names the form being destroyed, so a second instance going away does not
// wipe the pointer to the first.
TF_Nota_Entrada_Detalhe_Titulo_Adiantamento* F_Nota_Entrada_Detalhe_Titulo_Adiantamento = nullptr;
TF_Nota_Entrada_Detalhe_Titulos_Compensacao* F_Nota_Entrada_Detalhe_Titulos_Compensacao = nullptr;

namespace {

// What the invoice and the refunds already took of a title.
const char* const kTomado =
    "NVL((SELECT SUM(VN.VALOR_PAGO) FROM KODRU_MAT.VENCIMENTOS_NOTA VN WHERE VN.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR),0)";

// Advance and contract titles of the supplier's group, in the invoice's company group, with
// something left to cover.
const std::string kAdiantamentos =
    std::string("SELECT * FROM (SELECT T.CODIGO_EMPRESA, T.SEQUENCIAL_TITULO_PAGAR, T.DATA_EMISSAO, T.NUMERO_TITULO, T.DATA_VENCIMENTO, "
                "T.VALOR, T.DATA_BAIXA, T.CODIGO_FORNECEDOR, F.RAZAO_SOCIAL RAZAO_SOCIAL_FORNECEDOR, T.ORIGEM, "
                "T.VALOR - (") + kTomado +
    " + NVL(KODRU_FIN.PKG_TITULO_PAGAR.ValorCompensacaoAdiantamento(T.SEQUENCIAL_TITULO_PAGAR), 0) + "
    "KODRU_FIN.PKG_ADIANTAMENTO_FORNECEDOR.VALOR_RESSARCIMENTO(A.ID_ADIANTAMENTO_FORNECEDOR)) VALOR_ABERTO, "
    "NVL((SELECT SUM(KODRU_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(AR.SEQUENCIAL_TITULO_RECEBER)) FROM KODRU_FIN.ADIANTAMENTO_RESARCIMENTO AR "
    "WHERE AR.ID_ADIANTAMENTO_FORNECEDOR = A.ID_ADIANTAMENTO_FORNECEDOR),0) RESSARCIMENTO_ABERTO, "
    "DECODE(T.ORIGEM,'M','Materiais','T','Contratos','A','Adiantamento','D','Diversos','P','Previsões','') DESCRICAO_ORIGEM, "
    "CASE WHEN NVL(A.ANO_ORDEM_COMPRA,0) <> 0 AND NVL(A.NUMERO_ORDEM_COMPRA,0) <> 0 THEN A.ANO_ORDEM_COMPRA || '/' || "
    "A.NUMERO_ORDEM_COMPRA END OC, A.ANO_ORDEM_COMPRA, A.NUMERO_ORDEM_COMPRA "
    "FROM KODRU_FIN.TITULO_PAGAR T, KODRU_MAT.FORNECEDOR F, KODRU_FIN.ADIANTAMENTO_FORNECEDOR A "
    "WHERE F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR AND A.ID_ADIANTAMENTO_FORNECEDOR(+) = T.ID_ADIANTAMENTO_FORNECEDOR "
    "AND T.ORIGEM IN ('A','T') "
    "AND (F.CGC = :CGC_FORNECEDOR OR F.CGC_MATRIZ = (SELECT MAX(F2.CGC_MATRIZ) FROM KODRU_MAT.FORNECEDOR F2 WHERE F2.CGC = :CGC_FORNECEDOR) "
    "OR F.CGC = (SELECT MAX(F3.CGC_MATRIZ) FROM KODRU_MAT.FORNECEDOR F3 WHERE F3.CGC = :CGC_FORNECEDOR) OR F.CGC_MATRIZ = :CGC_FORNECEDOR) "
    "AND ((NOT EXISTS (SELECT 1 FROM KODRU_MAT.VENCIMENTOS_NOTA VN WHERE VN.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR) "
    "AND T.SEQUENCIAL_NOTA_ENTRADA IS NULL) OR T.VALOR > " + kTomado +
    " + KODRU_FIN.PKG_ADIANTAMENTO_FORNECEDOR.VALOR_RESSARCIMENTO(A.ID_ADIANTAMENTO_FORNECEDOR)) "
    "AND (T.CODIGO_EMPRESA = :CODIGO_EMPRESA "
    "OR T.CODIGO_EMPRESA IN (SELECT FI.CODIGO_EMPRESA FROM KODRU_FIS.FILIAL FI WHERE FI.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA) "
    "OR T.CODIGO_EMPRESA IN (SELECT FI.CODIGO_EMPRESA_FILIAL FROM KODRU_FIS.FILIAL FI WHERE FI.CODIGO_EMPRESA = :CODIGO_EMPRESA) "
    "OR T.CODIGO_EMPRESA IN (SELECT F2.CODIGO_EMPRESA_FILIAL FROM KODRU_FIS.FILIAL F1, KODRU_FIS.FILIAL F2 "
    "WHERE F1.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA AND F2.CODIGO_EMPRESA = F1.CODIGO_EMPRESA))) X "
    "WHERE VALOR_ABERTO > 0 ORDER BY ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA";

// Appends one grid column per pair of field name and caption, in list order, so the order of the
// list is the order on screen. A query field left out of the list gets no column but stays
// readable by name, as SEQUENCIAL_TITULO_PAGAR is in the link handler.
void Colunas(TDBGrid* g, std::initializer_list<std::pair<const char*, const char*>> cs) {
    for (const auto& [campo, titulo] : cs) {
        TColumn* c = g->Columns()->Add();
        c->SetFieldName(campo);
        c->Title()->SetCaption(titulo);
    }
}

}  // namespace

// ---------------------------------------------------------------- advances

TF_Nota_Entrada_Detalhe_Titulo_Adiantamento::TF_Nota_Entrada_Detalhe_Titulo_Adiantamento(TComponent* AOwner)
    : TF_Single_Form(AOwner) {
    SetName("F_Nota_Entrada_Detalhe_Titulo_Adiantamento");
    SetCaption("Titulo Adiantamento");
    Q_Titulo_Adiantamento = NovoComponente<TQuery>(this, nullptr, "Q_Titulo_Adiantamento");
    Q_Titulo_Adiantamento->DatabaseName = "Data_Base";
    // The text is set once and takes two parameters, CGC_FORNECEDOR and CODIGO_EMPRESA, which
    // appear in it several times. Abre fills both, and later reopens run with the values it left.
    Q_Titulo_Adiantamento->SQL.SetText(kAdiantamentos);
    Q_Titulo_Adiantamento->AfterOpen = [this](TDataSet* d) { Q_Titulo_AdiantamentoAfterOpen(d); };
    DS_Titulo_Adiantamento = NovoComponente<TDataSource>(this, nullptr, "DS_Titulo_Adiantamento");
    DS_Titulo_Adiantamento->SetDataSet(Q_Titulo_Adiantamento);
    SpeedButton1 = NovoBotaoBarra(this, ToolBar1, "SpeedButton1", "Adiciona no Vencimento", "Adiciona no Vencimento", 130, 26);
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    DBGrid1 = NovoComponente<TDBGrid>(this, this, "DBGrid1");
    DBGrid1->SetDataSource(DS_Titulo_Adiantamento);
    // The options are changed on a local copy and have to be set back on the grid to take effect.
    // dgMultiSelect is what lets the link button take several titles at once through SelectedRows.
    TDBGridOptions o = DBGrid1->Options();
    o.Include(dgMultiSelect).Include(dgTitleClick).Include(dgRowSelect);
    DBGrid1->SetOptions(o);
    // OC is listed here like the others, but FormShow decides on each showing whether it is
    // visible; it finds the column by this field name, not by its position.
    Colunas(DBGrid1, {{"CODIGO_EMPRESA", "Empresa"}, {"DATA_EMISSAO", "Data Emissão"}, {"NUMERO_TITULO", "Número Título"},
                      {"OC", "Ordem Compra"}, {"DESCRICAO_ORIGEM", "Origem"}, {"DATA_VENCIMENTO", "Vencimento"},
                      {"VALOR", "Valor Título"}, {"VALOR_ABERTO", "Valor Aberto"}, {"RESSARCIMENTO_ABERTO", "Ressarcimento em Aberto"},
                      {"DATA_BAIXA", "Data Liquidação"}, {"CODIGO_FORNECEDOR", "Fornecedor"}, {"RAZAO_SOCIAL_FORNECEDOR", "Razão Social"}});
    DBGrid1->OnTitleClick = [this](TColumn* c) { DBGrid1TitleClick(c); };
}

TF_Nota_Entrada_Detalhe_Titulo_Adiantamento::~TF_Nota_Entrada_Detalhe_Titulo_Adiantamento() {
    if (F_Nota_Entrada_Detalhe_Titulo_Adiantamento == this) F_Nota_Entrada_Detalhe_Titulo_Adiantamento = nullptr;
}

// Opens the list with new parameters, closing it first so that they apply to a fresh result. It
// has to run before the form is shown, because FormShow walks the rows. The invoice key is not
// part of the query; vSequencialNotaEntrada is set separately.
void TF_Nota_Entrada_Detalhe_Titulo_Adiantamento::Abre(const Variant& CGCFornecedor, const Variant& CodigoEmpresa) {
    Q_Titulo_Adiantamento->Close();
    Q_Titulo_Adiantamento->ParamByName("CGC_FORNECEDOR")->SetValue(CGCFornecedor);
    Q_Titulo_Adiantamento->ParamByName("CODIGO_EMPRESA")->SetValue(CodigoEmpresa);
    Q_Titulo_Adiantamento->Open();
}

void TF_Nota_Entrada_Detalhe_Titulo_Adiantamento::FormShow(TObject* Sender) {
    TF_Single_Form::FormShow(Sender);
    // The purchase-order column is shown only if at least one row has an order. OC is null unless
    // both the year and the number are non-zero: 2020 with number 15 gives "2020/15", while 2020
    // with number 0 gives null and does not count.
    bool comOrdem = false;
    for (Q_Titulo_Adiantamento->First(); !Q_Titulo_Adiantamento->Eof(); Q_Titulo_Adiantamento->Next())
        if (!Nulo(Q_Titulo_Adiantamento, "OC")) comOrdem = true;
    for (int i = 0; i < DBGrid1->Columns()->Count(); ++i)
        if (DBGrid1->Columns()->Items(i)->FieldName() == "OC") DBGrid1->Columns()->Items(i)->SetVisible(comOrdem);
    // The walk above ends past the last row, so the cursor is brought back for the user to start
    // at the top.
    Q_Titulo_Adiantamento->First();
}

// Runs on each open, including the reopen after a link, and gives the amounts two decimals and a
// thousands separator. FindField lets a column absent from the result be skipped instead of
// raising an error.
void TF_Nota_Entrada_Detalhe_Titulo_Adiantamento::Q_Titulo_AdiantamentoAfterOpen(TDataSet* d) {
    for (const char* c : {"VALOR", "VALOR_ABERTO", "RESSARCIMENTO_ABERTO"})
        if (TField* f = d->FindField(c)) f->DisplayFormat = ",0.00";
}

void TF_Nota_Entrada_Detalhe_Titulo_Adiantamento::DBGrid1TitleClick(TColumn* Column) { OrdenaGridPorTitulo(Column); }

// Links the selected titles to the invoice in two passes: the first checks them and collects their
// keys, the second writes. Both checks count on Recusa not returning, since the code after them
// goes straight on to the update.
void TF_Nota_Entrada_Detalhe_Titulo_Adiantamento::SpeedButton1Click(TObject*) {
    TBookmarkList* sel = DBGrid1->SelectedRows();
    if (sel->Count() == 0) Recusa("ATENÇÃO: É necessário selecionar o(s) Titulo(s) !", mtError, DBGrid1);
    TQuery* q = Q_Titulo_Adiantamento;
    std::vector<Variant> titulos;
    // Every selected title is checked before any is linked: the links go in together or not
    // at all.
    for (q->First(); !q->Eof(); q->Next()) {
        // CurrentRowSelected answers for the row the dataset stands on, so the selection can be
        // read only by moving through the whole list.
        if (!sel->CurrentRowSelected()) continue;
        // An advance must have a settlement date, while a contract title passes without one. The
        // query returns just origins A and T, so in practice the test stops unsettled advances:
        // origin T with no DATA_BAIXA is accepted, origin A with none is refused by its number.
        if (Nulo(q, "DATA_BAIXA") && Txt(q, "DESCRICAO_ORIGEM") != "Contratos")
            Recusa("O adiantamento não está liquidado! Efetue a liquidação deste título (" + Txt(q, "NUMERO_TITULO") +
                       ") para poder inclui-lo nos Vencimentos desta Nota!",
                   mtError);
        titulos.push_back(q->FieldByName("SEQUENCIAL_TITULO_PAGAR")->Value());
    }
    TDatabase* db = TDatabase::FindDatabase("Data_Base");
    // If the caller already has a transaction open, the links join it, and committing or rolling
    // back stays with the caller. Only a transaction started here is ended here.
    bool propria = !db->InTransaction();
    if (propria) db->StartTransaction();
    try {
        for (const Variant& t : titulos)
            Executa("UPDATE KODRU_FIN.TITULO_PAGAR SET SEQUENCIAL_NOTA_ENTRADA = :N WHERE SEQUENCIAL_TITULO_PAGAR = :T",
                    {{"N", Variant(vSequencialNotaEntrada)}, {"T", t}});
        if (propria) db->Commit();
    } catch (...) {
        // InTransaction is asked again because a failing commit may already have ended the
        // transaction, and a rollback without one would raise a second error over the first.
        if (propria && db->InTransaction()) db->Rollback();
        // The error goes on to the caller, so the reopening and the callback below do not run and
        // the user's selection stays as it was.
        throw;
    }
    // The selected rows are bookmarks into the result that is about to be closed, so they are
    // dropped before the list is reopened. The reopened list is queried again, with what is left
    // to cover worked out anew for each title.
    sel->Clear();
    Q_Titulo_Adiantamento->Close();
    Q_Titulo_Adiantamento->Open();
    // The callback is optional, and calling an empty std::function would throw. It runs after the
    // commit when the transaction was started here, so the editor reloads titles that are already
    // linked.
    if (AtualizaVencimentos) AtualizaVencimentos();
}

// ---------------------------------------------------------------- compensation

TF_Nota_Entrada_Detalhe_Titulos_Compensacao::TF_Nota_Entrada_Detalhe_Titulos_Compensacao(TComponent* AOwner)
    : TF_Single_Form(AOwner) {
    SetName("F_Nota_Entrada_Detalhe_Titulos_Compensacao");
    SetCaption("Adicionar Títulos a Receber");
    Q_Titulo_Compensacao = NovoComponente<TQuery>(this, nullptr, "Q_Titulo_Compensacao");
    Q_Titulo_Compensacao->DatabaseName = "Data_Base";
    // With cached updates, the edits that mark rows stay in memory. SELECIONADO is a constant 0 in
    // the query with no table column behind it, and this dialog applies no updates: the marks live
    // only until the list is closed.
    Q_Titulo_Compensacao->CachedUpdates = true;
    // CODIGO_CLIENTE is compared directly, so a null client gives an empty list, while MOEDA and
    // CODIGO_EMPRESA stop filtering when null or 0. Receivables already compensated on this
    // invoice are left out, which keeps one from being added twice; settled ones and those with
    // nothing open are left out too.
    Q_Titulo_Compensacao->SQL.SetText(
        "SELECT 0 Selecionado, R.* FROM (SELECT E.CODIGO_ESPECIE, T.SEQUENCIAL_TITULO_RECEBER, T.NUMERO_TITULO, T.DATA_EMISSAO, "
        "T.DATA_VENCIMENTO, SUBSTR(NVL(C.RAZAO_SOCIAL, EM.DESCRICAO), 1, 40) FAVORECIDO, "
        "KODRU_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER) VALOR_ABERTO, T.CODIGO_EMPRESA, T.CODIGO_EMPRESA_LOCAL, "
        "I.CIFRA FROM KODRU_FIN.TITULO_RECEBER T, KODRU_FIN.ESPECIE_TITULO E, KODRU_FIN.CLIENTE C, KODRU_GER.EMPENHO EM, "
        "KODRU_FIN.INDICE I WHERE E.SEQUENCIAL_ESPECIE_TITULO(+) = T.SEQUENCIAL_ESPECIE_TITULO "
        "AND C.CODIGO_CLIENTE(+) = T.CODIGO_CLIENTE AND EM.CODIGO_EMPENHO(+) = T.CODIGO_EMPENHO AND I.CODIGO_INDICE(+) = T.CODIGO_INDICE "
        "AND T.DATA_BAIXA IS NULL AND T.CODIGO_CLIENTE = :CODIGO_CLIENTE "
        "AND (NVL(:MOEDA,0) = 0 OR T.CODIGO_INDICE = :MOEDA) AND (NVL(:CODIGO_EMPRESA,0) = 0 OR T.CODIGO_EMPRESA = :CODIGO_EMPRESA) "
        "AND NOT EXISTS (SELECT 1 FROM KODRU_MAT.NOTA_ENTRADA_COMPENSACAO NC WHERE NC.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA "
        "AND NC.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER)) R WHERE R.VALOR_ABERTO > 0 ORDER BY R.DATA_VENCIMENTO");
    Q_Titulo_Compensacao->BeforeOpen = [this](TDataSet* d) { Q_Titulo_CompensacaoBeforeOpen(d); };
    Q_Titulo_Compensacao->AfterOpen = [this](TDataSet* d) { Q_Titulo_CompensacaoAfterOpen(d); };
    // Marking rows leaves the open values alone: the walks of the selection buttons skip it.
    Q_Titulo_Compensacao->AfterPost = [this](TDataSet* d) {
        if (!d->ControlsDisabled()) TotalSelecionavel();
    };
    // This copies the handler as it stands now, so it must come after AfterPost is assigned; a
    // later change to AfterPost would not reach deletes.
    Q_Titulo_Compensacao->AfterDelete = Q_Titulo_Compensacao->AfterPost;
    // Drops the footer sum together with the rows it was made from. The handler uses a member of
    // this form, which is why the destructor has to detach it if the query is still alive.
    Q_Titulo_Compensacao->AfterClose = [this](TDataSet*) { SomaRodape = Variant::Null(); };
    DS_Titulo_Compensacao = NovoComponente<TDataSource>(this, nullptr, "DS_Titulo_Compensacao");
    DS_Titulo_Compensacao->SetDataSet(Q_Titulo_Compensacao);
    btnAdiciona = NovoBotaoBarra(this, ToolBar1, "btnAdiciona", "&OK", "Adiciona à Compensação", 70, 26);
    btnAdiciona->SetTag(0);
    btnAdiciona->OnClick = [this](TObject* s) { btnAdicionaClick(s); };
    B_Sair->SetCaption("&Cancela");
    B_Sair->SetTag(1);
    GroupBox1 = NovoComponente<TGroupBox>(this, this, "GroupBox1");
    GroupBox1->SetCaption(" Selecionar Títulos ");
    view_Titulo = NovoComponente<TDBGrid>(this, GroupBox1, "view_Titulo");
    view_Titulo->SetDataSource(DS_Titulo_Compensacao);
    // SELECIONADO comes first and has no caption because it serves as the check box; the click
    // handler recognises it by field name, so its position may change but its name may not.
    Colunas(view_Titulo, {{"SELECIONADO", ""}, {"DATA_VENCIMENTO", "Vencimento"}, {"NUMERO_TITULO", "Título"},
                          {"CODIGO_ESPECIE", "Espécie"}, {"SEQUENCIAL_TITULO_RECEBER", "Chave"}, {"DATA_EMISSAO", "Emissão"},
                          {"FAVORECIDO", "Favorecido"}, {"CODIGO_EMPRESA", "Empresa"}, {"CODIGO_EMPRESA_LOCAL", "Empresa Local"},
                          {"CIFRA", "Moeda"}, {"VALOR_ABERTO", "Valor"}});
    // Only the check box changes a row, and only by its click.
    view_Titulo->SetReadOnly(true);
    view_Titulo->OnCellClick = [this](TColumn* c) { view_TituloCellClick(c); };
    auto botao = [this](const std::string& nome, const std::string& texto) {
        auto* b = NovoComponente<TButton>(this, GroupBox1, nome);
        b->SetCaption(texto);
        return b;
    };
    b_MarcarTodos = botao("b_MarcarTodos", "Selecionar Todos");
    b_DesmarcarTodos = botao("b_DesmarcarTodos", "Desmarcar Todos");
    b_InverterSelecao = botao("b_InverterSelecao", "Inverter Seleção");
    b_MarcarTodos->OnClick = [this](TObject* s) { b_MarcarTodosClick(s); };
    b_DesmarcarTodos->OnClick = [this](TObject* s) { b_DesmarcarTodosClick(s); };
    b_InverterSelecao->OnClick = [this](TObject* s) { b_InverterSelecaoClick(s); };
}

TF_Nota_Entrada_Detalhe_Titulos_Compensacao::~TF_Nota_Entrada_Detalhe_Titulos_Compensacao() {
    // Freed the usual way, the query went with the form's components before this body runs; a
    // plain delete keeps it until the base destructor, where its close must not reach this form.
    if (!Dismantled()) Q_Titulo_Compensacao->AfterClose = nullptr;
    if (F_Nota_Entrada_Detalhe_Titulos_Compensacao == this) F_Nota_Entrada_Detalhe_Titulos_Compensacao = nullptr;
}

// Resets the answer on each showing, so a dialog that is shown again does not report the result of
// the time before. The caller reads InseriuCompensacao after the form closes.
void TF_Nota_Entrada_Detalhe_Titulos_Compensacao::FormShow(TObject* Sender) {
    TF_Single_Form::FormShow(Sender);
    OrganizaBotoesBarra(ToolBar1);
    InseriuCompensacao = false;
}

void TF_Nota_Entrada_Detalhe_Titulos_Compensacao::Q_Titulo_CompensacaoBeforeOpen(TDataSet*) {
    // The invoice key is bound at each open from the form's field, so the field must be set before
    // opening. The client, currency and company parameters are not set in this class and must also
    // be filled beforehand.
    Q_Titulo_Compensacao->ParamByName("SEQUENCIAL_NOTA_ENTRADA")->SetValue(Variant(vSequencialNotaEntrada));
}

void TF_Nota_Entrada_Detalhe_Titulos_Compensacao::Q_Titulo_CompensacaoAfterOpen(TDataSet* d) {
    if (TField* f = d->FindField("VALOR_ABERTO")) f->DisplayFormat = "###,###,##0.00";
    TotalSelecionavel();
}

// Adds up all offered rows, marked or not: with 100.00 marked and 250.50 unmarked the result is
// 350.50. When there is no sum the footer stays Null while the returned number is 0.
double TF_Nota_Entrada_Detalhe_Titulos_Compensacao::TotalSelecionavel() {
    SomaRodape = SomaColuna(Q_Titulo_Compensacao, "VALOR_ABERTO");
    return SomaRodape.IsNull() ? 0 : SomaRodape.AsFloat();
}

// Works on the current row and treats anything other than "1" as unmarked. It posts at once
// because the count and the OK button read the posted value of each row while walking the list.
void TF_Nota_Entrada_Detalhe_Titulos_Compensacao::AlternaSelecao() {
    TQuery* q = Q_Titulo_Compensacao;
    q->Edit();
    q->FieldByName("SELECIONADO")->SetValue(Variant(Txt(q, "SELECIONADO") == "1" ? 0 : 1));
    q->Post();
}

void TF_Nota_Entrada_Detalhe_Titulos_Compensacao::view_TituloCellClick(TColumn* Column) {
    TQuery* q = Q_Titulo_Compensacao;
    // Clicks on other columns must not change the mark, and the test for an empty list keeps Edit
    // from being called with no row to change.
    if (!Column || Column->FieldName() != "SELECIONADO" || !q->Active() || q->IsEmpty()) return;
    AlternaSelecao();
}

// Counts by walking the rows, so it remembers the position and returns to it; with the controls
// disabled the user does not see the grid move. An empty list gives no position to restore, hence
// the test for r > 0.
int TF_Nota_Entrada_Detalhe_Titulos_Compensacao::QuantidadeSelecionados() {
    TQuery* q = Q_Titulo_Compensacao;
    int n = 0, r = q->RecNo();
    q->DisableControls();
    for (q->First(); !q->Eof(); q->Next())
        if (Txt(q, "SELECIONADO") == "1") ++n;
    if (r > 0) q->SetRecNo(r);
    q->EnableControls();
    return n;
}

// Sets the mark of each row to Valor, 1 or 0, passing over rows that already have it. Disabling
// the controls also makes the AfterPost handler skip the footer, which would otherwise be summed
// again for each row posted.
void TF_Nota_Entrada_Detalhe_Titulos_Compensacao::MarcaTitulos(int Valor) {
    TQuery* q = Q_Titulo_Compensacao;
    int r = q->RecNo();
    q->DisableControls();
    for (q->First(); !q->Eof(); q->Next()) {
        if (static_cast<int>(Num(q, "SELECIONADO")) == Valor) continue;
        q->Edit();
        q->FieldByName("SELECIONADO")->SetValue(Variant(Valor));
        q->Post();
    }
    if (r > 0) q->SetRecNo(r);
    q->EnableControls();
}

void TF_Nota_Entrada_Detalhe_Titulos_Compensacao::InverteSelecao() {
    TQuery* q = Q_Titulo_Compensacao;
    int r = q->RecNo();
    q->DisableControls();
    // Each row is turned over on its own, so marks 1, 0, 0 become 0, 1, 1. AlternaSelecao must not
    // move the cursor, because this loop depends on it.
    for (q->First(); !q->Eof(); q->Next()) AlternaSelecao();
    if (r > 0) q->SetRecNo(r);
    q->EnableControls();
}

void TF_Nota_Entrada_Detalhe_Titulos_Compensacao::b_MarcarTodosClick(TObject*) { MarcaTitulos(1); }
void TF_Nota_Entrada_Detalhe_Titulos_Compensacao::b_DesmarcarTodosClick(TObject*) { MarcaTitulos(0); }
void TF_Nota_Entrada_Detalhe_Titulos_Compensacao::b_InverterSelecaoClick(TObject*) { InverteSelecao(); }

void TF_Nota_Entrada_Detalhe_Titulos_Compensacao::btnAdicionaClick(TObject*) {
    if (QuantidadeSelecionados() == 0) Recusa("Não há Títulos selecionados!", mtWarning);
    TQuery* q = Q_Titulo_Compensacao;
    // Key list 3 is emptied first because the insert below takes whatever it holds: keys left from
    // an earlier use would be compensated along with the rows marked now.
    LimpaClausulaIn(3);
    for (q->First(); !q->Eof(); q->Next())
        if (Txt(q, "SELECIONADO") == "1") InsereClausulaIn(3, q->FieldByName("SEQUENCIAL_TITULO_RECEBER")->Value());
    InseriuCompensacao = true;
    // One statement adds a row for each key in list 3, in due-date order, so either all marked
    // receivables are recorded or none. The payable title's key is left null here.
    Executa("INSERT INTO KODRU_MAT.NOTA_ENTRADA_COMPENSACAO (id_nota_entrada_compensacao, sequencial_nota_entrada, "
            "sequencial_titulo_receber, sequencial_titulo_pagar) SELECT NULL, :N, T.SEQUENCIAL_TITULO_RECEBER, NULL "
            "FROM KODRU_FIN.TITULO_RECEBER T WHERE T.SEQUENCIAL_TITULO_RECEBER IN (SELECT NUMERO FROM KODRU.CLAUSULA_IN WHERE CHAVE = 3) "
            "ORDER BY T.DATA_VENCIMENTO",
            {{"N", Variant(vSequencialNotaEntrada)}});
    Close();
}

void TF_Nota_Entrada_Detalhe_Titulos_Compensacao::B_SairClick(TObject* Sender) {
    // Set before the base class handles the button, so that whoever reads the flag after the form
    // closes sees a cancel.
    InseriuCompensacao = false;
    TF_Single_Form::B_SairClick(Sender);
}
