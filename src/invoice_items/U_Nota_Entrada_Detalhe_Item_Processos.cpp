/*
 * Builds the dialog that edits one item's process rows for one tipo, and adds up their values. The
 * item, tipo and company given to the constructor become the query's parameters in FormShow and
 * the item and tipo of each new row in OnNewRecord. Adding a row chains Append, the process search
 * and the copying of the process data into the row; the user still has to enter the value before
 * the post. The dataset events do the checking and the saving, so they also cover posts that start
 * in the grid.
 */
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Processos.h"

#include "platform/ui/Dialogs.h"
#include "src/core/C_PesquisaGlobal5.h"
#include "src/core/U_KODRU.h"

// FormShow points this at the window being shown; the constructor leaves it alone.
TF_Nota_Entrada_Detalhe_Item_Processos* F_Nota_Entrada_Detalhe_Item_Processos = nullptr;

// Creates the dataset, its update statements, the grid, the buttons and the events, but opens
// nothing: the query stays closed until FormShow fills its parameters.
TF_Nota_Entrada_Detalhe_Item_Processos::TF_Nota_Entrada_Detalhe_Item_Processos(TComponent* AOwner,
                                                                               double pSequencialItemEntrada,
                                                                               const std::string& pTipo,
                                                                               double pCodigoEmpresa)
    : TF_Single_Form5(AOwner), FSequencialItemEntrada(pSequencialItemEntrada), FCodigoEmpresa(pCodigoEmpresa), FTipo(pTipo) {
    SetName("F_Nota_Entrada_Detalhe_Item_Processos");
    SetCaption("Valores não retidos por Processos Administrativos/Judiciais");
    qryItemProcesso = NovoComponente<TQuery>(this, nullptr, "qryItemProcesso");
    qryItemProcesso->DatabaseName = "Data_Base";
    qryItemProcesso->CachedUpdates = true;
    // The LEFT JOINs and the test for a null codigo_empresa keep a row in the list even when its
    // suspension or process isn't found. Otherwise the process must belong to :codigo_empresa
    // itself or to a company that lists it in filial with coligada = 0. The indicative code is
    // selected twice, so the grid column DESCRICAO_INDICATIVO_SUSPENSAO shows the code itself.
    qryItemProcesso->SQL.SetText(
        "SELECT /*PRG #1757*/ p.numero_processo, p.codigo_tipo_processo,"
        " CASE p.codigo_tipo_processo WHEN 1 THEN 'Administrativo' WHEN 2 THEN 'Judicial' END descricao_tipo_processo,"
        " s.codigo_suspensao, s.codigo_indicativo_suspensao, s.codigo_indicativo_suspensao descricao_indicativo_suspensao,"
        " s.data_decisao, ip.valor, ip.id_item_entrada_processo, ip.id_reinf_processo_suspensao, ip.tipo,"
        " ip.sequencial_item_entrada"
        "  FROM kodru_mat.item_entrada_processo ip"
        "  LEFT JOIN kodru_fis.reinf_processo_suspensao s ON s.id_reinf_processo_suspensao = ip.id_reinf_processo_suspensao"
        "  LEFT JOIN kodru_fis.reinf_processo p ON p.id_reinf_processo = s.id_reinf_processo"
        " WHERE ip.sequencial_item_entrada = :sequencial_item_entrada AND ip.tipo = :tipo"
        "   AND (p.codigo_empresa IS NULL OR p.codigo_empresa = :codigo_empresa"
        "        OR p.codigo_empresa IN (SELECT f.codigo_empresa FROM kodru_fis.filial f"
        "                                 WHERE f.codigo_empresa_filial = :codigo_empresa AND f.coligada = 0))"
        " ORDER BY ip.id_item_entrada_processo");
    // The SELECT is a join, so these statements say how a row is saved. They write just the five
    // columns of ITEM_ENTRADA_PROCESSO; the process number, type and decision date in the row are
    // for display and aren't stored.
    updItemProcesso = NovoComponente<TUpdateSQL>(this, nullptr, "updItemProcesso");
    updItemProcesso->InsertSQL.SetText(
        "INSERT INTO KODRU_MAT.ITEM_ENTRADA_PROCESSO (ID_ITEM_ENTRADA_PROCESSO, SEQUENCIAL_ITEM_ENTRADA, TIPO,"
        " ID_REINF_PROCESSO_SUSPENSAO, VALOR) VALUES (:ID_ITEM_ENTRADA_PROCESSO, :SEQUENCIAL_ITEM_ENTRADA, :TIPO,"
        " :ID_REINF_PROCESSO_SUSPENSAO, :VALOR)");
    // The OLD_ prefix binds the key as it was before the edit, which finds the stored row whatever
    // the edit did to the field.
    updItemProcesso->ModifySQL.SetText(
        "UPDATE KODRU_MAT.ITEM_ENTRADA_PROCESSO SET VALOR = :VALOR, ID_REINF_PROCESSO_SUSPENSAO = :ID_REINF_PROCESSO_SUSPENSAO,"
        " TIPO = :TIPO, SEQUENCIAL_ITEM_ENTRADA = :SEQUENCIAL_ITEM_ENTRADA"
        " WHERE ID_ITEM_ENTRADA_PROCESSO = :OLD_ID_ITEM_ENTRADA_PROCESSO");
    updItemProcesso->DeleteSQL.SetText(
        "DELETE FROM KODRU_MAT.ITEM_ENTRADA_PROCESSO WHERE ID_ITEM_ENTRADA_PROCESSO = :OLD_ID_ITEM_ENTRADA_PROCESSO");
    qryItemProcesso->SetUpdateObject(updItemProcesso);
    dsItemProcesso = NovoComponente<TDataSource>(this, nullptr, "dsItemProcesso");
    dsItemProcesso->SetDataSet(qryItemProcesso);
    grdProcessos = NovoComponente<TDBGrid>(this, this, "grdProcessos");
    grdProcessos->SetDataSource(dsItemProcesso);
    for (auto [campo, titulo] : {std::pair{"NUMERO_PROCESSO", "Processo"}, std::pair{"DESCRICAO_TIPO_PROCESSO", "Tipo"},
                                 std::pair{"CODIGO_SUSPENSAO", "Código Indicativo"},
                                 std::pair{"DESCRICAO_INDICATIVO_SUSPENSAO", "Indicativo de Suspensão"},
                                 std::pair{"DATA_DECISAO", "Data Decisão"}, std::pair{"VALOR", "Valor Retido"}}) {
        TColumn* c = grdProcessos->Columns()->Add();
        c->SetFieldName(campo);
        c->Title()->SetCaption(titulo);
    }
    btnAdiciona = NovoComponente<TButton>(this, this, "btnAdiciona");
    btnAdiciona->SetCaption("Adiciona");
    btnAdiciona->SetHint("Adiciona um novo registro");
    btnAdiciona->OnClick = [this](TObject* s) { btnAdicionaClick(s); };
    btnExclui = NovoComponente<TButton>(this, this, "btnExclui");
    btnExclui->SetCaption("Exclui   ");
    btnExclui->SetHint("Exclui o registro corrente");
    btnExclui->OnClick = [this](TObject* s) { btnExcluiClick(s); };

    // Fills the key, the item and the tipo as soon as a row is appended. The grid has no columns
    // for them, and FormShow's query finds the row again by the last two.
    qryItemProcesso->OnNewRecord = [this](TDataSet* d) {
        d->FieldByName("ID_ITEM_ENTRADA_PROCESSO")->SetAsFloat(ProximaSequencia("KODRU_MAT.SQ_ITEM_ENTRADA_PROCESSO"));
        d->FieldByName("SEQUENCIAL_ITEM_ENTRADA")->SetAsFloat(FSequencialItemEntrada);
        d->FieldByName("TIPO")->SetAsString(FTipo);
    };
    qryItemProcesso->BeforePost = [](TDataSet* d) {
        TField* v = d->FieldByName("VALOR");
        // A row with a process needs a value above zero: null, 0 and -5 are refused, 0.01 passes.
        // A row whose NUMERO_PROCESSO is still null isn't checked. Abort raises a silent
        // exception, so the row stays open for editing and the caller's remaining steps don't run.
        if ((v->IsNull() || v->AsFloat() <= 0) && !d->FieldByName("NUMERO_PROCESSO")->IsNull()) {
            MessageDlg("O valor retido não foi informado", mtError, {mbOK});
            Abort();
        }
    };
    // With CachedUpdates on, a post or delete changes just the local cache. ApplyUpdates sends the
    // change to the database and CommitUpdates then empties the cache, so the same change isn't
    // sent again after the next post.
    auto aplica = [this](TDataSet*) {
        qryItemProcesso->ApplyUpdates();
        qryItemProcesso->CommitUpdates();
    };
    qryItemProcesso->AfterPost = aplica;
    qryItemProcesso->AfterDelete = aplica;
}

void TF_Nota_Entrada_Detalhe_Item_Processos::FormShow(TObject* Sender) {
    TF_Single_Form5::FormShow(Sender);
    F_Nota_Entrada_Detalhe_Item_Processos = this;
    // Closing first makes a second showing read the rows again with the current parameters.
    qryItemProcesso->Close();
    qryItemProcesso->ParamByName("sequencial_item_entrada")->SetAsFloat(FSequencialItemEntrada);
    qryItemProcesso->ParamByName("codigo_empresa")->SetAsFloat(FCodigoEmpresa);
    qryItemProcesso->ParamByName("tipo")->SetAsString(FTipo);
    qryItemProcesso->Open();
    // The fields are formatted after Open because the query creates them then. The 0 in the mask's
    // second part means the dots aren't stored: 12345678901234567890 shows as
    // 1234567.89.0123.4.56.7890.
    if (TField* f = qryItemProcesso->FindField("NUMERO_PROCESSO")) f->EditMask = "9999999\\.99\\.9999\\.9\\.99\\.9999;0;_";
    if (TField* f = qryItemProcesso->FindField("VALOR")) f->DisplayFormat = "R$ ,0.00";
}

// Sums VALOR over the rows in the dataset, a null counting as 0; a closed query gives 0. The walk
// moves the dataset's own cursor and leaves it on the last row, so the current row of the grid
// changes too.
double TF_Nota_Entrada_Detalhe_Item_Processos::valorTotalDosProcessos() {
    double total = 0;
    if (!qryItemProcesso->Active()) return 0;
    qryItemProcesso->First();
    while (!qryItemProcesso->Eof()) {
        TField* v = qryItemProcesso->FieldByName("VALOR");
        total += v->IsNull() ? 0 : v->AsFloat();
        qryItemProcesso->Next();
    }
    return total;
}

// Lets the user pick a suspension and copies it into the current row without posting it. Post
// follows later, from the grid, the next "Adiciona" or the exit button.
bool TF_Nota_Entrada_Detalhe_Item_Processos::EscolheProcesso() {
    Variant id = F_PesquisaGlobal5->Open(
        "SELECT /*PRG #1757*/ s.id_reinf_processo_suspensao \"ID\", p.numero_processo \"Numero Processo\","
        " s.codigo_indicativo_suspensao \"Indicativo Suspensão\","
        " CASE p.codigo_tipo_processo WHEN 1 THEN 'Administrativo' WHEN 2 THEN 'Judicial' END \"Tipo Processo\","
        " p.inicio_validade \"Inicio Validade\", p.fim_validade \"Fim Validade\""
        "  FROM kodru_fis.reinf_processo_suspensao s, kodru_fis.reinf_processo p"
        " WHERE p.id_reinf_processo = s.id_reinf_processo",
        1, 2, 1, pgWordSearch, "");
    if (id.IsNullOrEmpty()) {
        // After btnAdicionaClick this drops the newly appended row; on an existing row it undoes
        // the pending edits.
        qryItemProcesso->Cancel();
        return false;
    }
    // A row being inserted or edited already accepts values; Edit is needed just when the dataset
    // is browsing.
    if (qryItemProcesso->State() == dsBrowse) qryItemProcesso->Edit();
    std::unique_ptr<TQuery, TComponentFree> q(new TQuery(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(
        "SELECT /*PRG #1757*/ p.numero_processo, CASE p.codigo_tipo_processo WHEN 1 THEN 'Administrativo' WHEN 2 THEN"
        " 'Judicial' END, s.codigo_suspensao, s.codigo_indicativo_suspensao, s.data_decisao"
        "  FROM kodru_fis.reinf_processo_suspensao s, kodru_fis.reinf_processo p"
        " WHERE p.id_reinf_processo = s.id_reinf_processo AND s.id_reinf_processo_suspensao = :id");
    q->ParamByName("id")->SetValue(id);
    q->Open();
    // This id is what gets saved; the fields copied below let the grid show the process at once,
    // without reopening the query. NUMERO_PROCESSO also switches on the value check in BeforePost.
    qryItemProcesso->FieldByName("ID_REINF_PROCESSO_SUSPENSAO")->SetValue(id);
    if (!q->IsEmpty()) {
        const char* campos[] = {"NUMERO_PROCESSO", "DESCRICAO_TIPO_PROCESSO", "CODIGO_SUSPENSAO",
                                "DESCRICAO_INDICATIVO_SUSPENSAO", "DATA_DECISAO"};
        // The copy goes by position, so campos must keep the column order of the SELECT above:
        // column 0 goes to NUMERO_PROCESSO, column 4 to DATA_DECISAO.
        for (int i = 0; i < 5; ++i) qryItemProcesso->FieldByName(campos[i])->SetValue(q->Fields[i]->Value());
    }
    return true;
}

void TF_Nota_Entrada_Detalhe_Item_Processos::btnAdicionaClick(TObject*) {
    // The open row is posted first. If BeforePost refuses it, the exception leaves this method
    // before Append, and the user stays on the row that lacks its value.
    if (qryItemProcesso->State() == dsEdit || qryItemProcesso->State() == dsInsert) qryItemProcesso->Post();
    qryItemProcesso->Append();
    EscolheProcesso();
}

void TF_Nota_Entrada_Detalhe_Item_Processos::btnExcluiClick(TObject*) {
    // Delete needs a current row, hence the test. AfterDelete writes the removal to the database
    // at once, and no confirmation is asked here.
    if (!qryItemProcesso->IsEmpty()) qryItemProcesso->Delete();
    if (grdProcessos->CanFocus()) grdProcessos->SetFocus();
}

void TF_Nota_Entrada_Detalhe_Item_Processos::B_SairClick(TObject* Sender) {
    // Posts a changed row before leaving. If the value check refuses it, the inherited exit below
    // isn't reached and the window stays open. A row without changes isn't posted.
    if ((qryItemProcesso->State() == dsEdit || qryItemProcesso->State() == dsInsert) && qryItemProcesso->Modified())
        qryItemProcesso->Post();
    TF_Single_Form5::B_SairClick(Sender);
}
