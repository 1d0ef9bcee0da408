/*
 * Builds a grid form that lists the events stored for one access key, with a memo for the
 * service's reply. Grid and memo share DS_Historico over Q_Historico, so moving in the grid
 * changes the reply shown. The constructor only prepares the query: its "chave" parameter must be
 * set before it is opened, and B_GravaClick relies on that same parameter to reload the list.
 */
#include "src/xml_import/U_HistoricoManifesto.h"

TF_HistoricoManifesto* F_HistoricoManifesto = nullptr;

TF_HistoricoManifesto::TF_HistoricoManifesto(TComponent* AOwner) : TF_DetailGrid5(AOwner) {
    SetName("F_HistoricoManifesto");
    SetCaption("Histórico de Manifestação do Destinatário");
    B_Grava->SetCaption("&Sincronizar");
    B_Grava->SetVisible(false);
    B_Novo->SetVisible(false);
    Q_Historico = NovoComponente<TQuery>(this, nullptr, "Q_Historico");
    Q_Historico->DatabaseName = "Data_Base";
    // Edits are held in the dataset's cache instead of going to the table when a row is posted.
    Q_Historico->CachedUpdates = true;
    // Each event may be stored under a number or a letter code, so '2' and 'CC' both read "Ciência
    // da Operação"; an unlisted code gives a null description. H.* also brings WEBSERVICE_RETORNO,
    // which the memo needs.
    Q_Historico->SQL.SetText(
        "SELECT H.*, CASE WHEN H.EVENTO IN ('1', 'CO') THEN 'Confirmação da Operação' "
        "WHEN H.EVENTO IN ('2', 'CC') THEN 'Ciência da Operação' WHEN H.EVENTO IN ('3', 'DO') THEN 'Desconhecimento' "
        "WHEN H.EVENTO IN ('4', 'OR') THEN 'Operação não Realizada' WHEN H.EVENTO = 'X' THEN 'Desacordo' WHEN H.EVENTO = 'CX' THEN 'Cancelamento Desacordo' END DESCR_EVENTO "
        "FROM KODRU_NFE.HISTORICO_MANIFESTO H WHERE H.CHAVE_ACESSO = :chave ORDER BY H.DATA_EVENTO DESC");
    DS_Historico = NovoComponente<TDataSource>(this, nullptr, "DS_Historico");
    DS_Historico->SetDataSet(Q_Historico);
    grd_Historico = NovoComponente<TcxGrid>(this, this, "grd_Historico");
    view_Historico = NovoComponente<TcxGridDBTableView>(this, nullptr, "view_Historico");
    view_Historico->DataController()->SetDataSource(DS_Historico);
    view_Historico->OptionsData.Appending = false;
    view_Historico->OptionsData.Inserting = false;
    view_Historico->OptionsData.Deleting = false;
    grd_Historico->Levels()->Add()->SetGridView(view_Historico);
    struct TColuna {
        const char *nome, *titulo, *campo;
        bool visivel;
    } colunas[] = {{"view_HistoricoCHAVE_ACESSO", "Chave", "CHAVE_ACESSO", true},
                   {"view_HistoricoDESCR_EVENTO", "Evento", "DESCR_EVENTO", true},
                   {"view_HistoricoDATA_EVENTO", "Data Evento", "DATA_EVENTO", true},
                   {"view_HistoricoUSUARIO", "Usuário", "USUARIO", true},
                   {"view_HistoricoJUSTIFICATIVA", "Justificativa", "JUSTIFICATIVA", true},
                   {"view_HistoricoID_HISTORICO_MANIFESTO", "ID_HISTORICO_MANIFESTO", "ID_HISTORICO_MANIFESTO", false},
                   {"view_HistoricoEVENTO", "EVENTO", "EVENTO", false}};
    for (const TColuna& c : colunas) {
        TcxGridColumn* col = view_Historico->CreateColumn();
        col->SetName(c.nome);
        col->SetCaption(c.titulo);
        col->DataBinding()->SetFieldName(c.campo);
        col->SetVisible(c.visivel);
        // Only the justification can be edited. The std::string makes this a comparison of text;
        // two const char pointers would be compared by address.
        col->Options.Editing = std::string(c.campo) == "JUSTIFICATIVA";
    }
    NovoComponente<TLabel>(this, this, "lbRetorno")->SetCaption("   Retorno Web Service");
    DBMemo1 = NovoComponente<TDBMemo>(this, this, "DBMemo1");
    DBMemo1->SetDataSource(DS_Historico);
    DBMemo1->SetDataField("WEBSERVICE_RETORNO");
    DBMemo1->SetMaxLength(512);
    // The first instance becomes the global one, and the destructor resets it only if it still
    // points to that instance.
    if (!F_HistoricoManifesto) F_HistoricoManifesto = this;
}

TF_HistoricoManifesto::~TF_HistoricoManifesto() {
    if (F_HistoricoManifesto == this) F_HistoricoManifesto = nullptr;
}

// Replaces the inherited button action with a reload and saves nothing. The key is read from the
// parameter before closing and set again before opening, so the same key's history is fetched
// anew.
void TF_HistoricoManifesto::B_GravaClick(TObject*) {
    chave = Q_Historico->ParamByName("chave")->AsString();
    Q_Historico->Close();
    Q_Historico->ParamByName("chave")->SetAsString(chave);
    Q_Historico->Open();
}
