/*
 * Asks the user for the key of a service invoice and applies it to the rejected row with the same
 * RPS number. The user cannot edit the RPS field, so the code that opens the dialog has to fill
 * it. The connection is set up in the constructor but opened only when OK is pressed, and the
 * dialog ends with mrOk only after a row was updated.
 */
#include "src/edoc/U_eDocSetaChaveNFSe.h"

#include <memory>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"

TF_eDocSetaChaveNFSe::TF_eDocSetaChaveNFSe(TComponent* AOwner) : TFilter(AOwner) {
    SetName("F_eDocSetaChaveNFSe");
    SetCaption("Informe Chave NFSe");
    Label_Texto = new TLabel(this);
    Label_Texto->SetName("Label_Texto");
    Label_Texto->SetParent(this);
    Label_Texto->SetCaption(
        "É necessário informar manualmente a chave da nota consultada na prefeitura. Porque por algum motivo a "
        "prefeitura não retornou essa chave da nota que é composta por 8 letras separadas por um hifen, por exemplo: "
        "ABCD-XYZW");
    Label1 = new TLabel(this);
    Label1->SetName("Label1");
    Label1->SetParent(this);
    Label1->SetCaption("Informe Chave Consultada na Prefeitura");
    edChave = new TEdit(this);
    edChave->SetName("edChave");
    edChave->SetParent(this);
    edChave->SetCharCase(ecUpperCase);
    edChave->SetText("");
    Label1->SetFocusControl(edChave);
    Label2 = new TLabel(this);
    Label2->SetName("Label2");
    Label2->SetParent(this);
    Label2->SetCaption("NFSe");
    edNFSe = new TEdit(this);
    edNFSe->SetName("edNFSe");
    edNFSe->SetParent(this);
    edNFSe->SetReadOnly(true);
    edNFSe->SetText("");
    Database1 = new TDatabase(this);
    Database1->SetName("Database1");
    Database1->AliasName = "EdocNFSe";
    Database1->SetDatabaseName("EdocNFSe");
    Database1->LoginPrompt = false;
}

void TF_eDocSetaChaveNFSe::B_OKClick(TObject*) {
    const std::string chave = edChave->Text();
    const std::string rps = edNFSe->Text();
    // The limit is 8 although the example in the label, "ABCD-XYZW", has 9 characters, so a key
    // typed without its hyphen also passes. An empty RPS gets the same message.
    if (Length(chave) < 8 || rps.empty()) {
        MessageDlg("Informe a chave!", mtWarning, {mbOK});
        return;
    }
    Database1->Open();
    std::unique_ptr<TQuery, TComponentFree> q(new TQuery(nullptr));
    q->DatabaseName = Database1->DatabaseName();
    // The RPS number is used twice, to find the row and as the invoice number. As the update also
    // changes the state, applying a key again to the same RPS finds no rejected row.
    q->SQL.SetText(
        "UPDATE TspdNFSe SET nprotocolo = :protocolo, dtautorizacao = :data, nnota = :rps, codverificacao = '', "
        "situacao = 'ENVIADA' WHERE nrps = :rps AND situacao = 'REJEITADA'");
    const TDateTime hoje = Date();
    q->ParamByName("protocolo")->SetAsString(chave + "_" + FormatDateTime("dd/mm/yyyy", hoje) + " 00:00:00_1_2705101");
    q->ParamByName("data")->SetAsDateTime(hoje);
    q->ParamByName("rps")->SetAsString(rps);
    q->ExecSQL();
    // Only a document the service holds as rejected takes the key; anything else is no success.
    if (q->RowsAffected() == 0) {
        MessageDlg("Nenhuma NFSe rejeitada com o RPS " + rps + " foi encontrada. A chave não foi aplicada!", mtWarning,
                   {mbOK});
        // Without a modal result the dialog stays open, so the user can correct the key or close
        // it.
        return;
    }
    MessageDlg("Ok, chave aplicada!", mtInformation, {mbOK});
    SetModalResult(mrOk);
}
