#include "src/core/U_Login_Confirmacao.h"

#include <memory>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/U_KODRU.h"

TF_Login_Confirmacao* F_Login_Confirmacao = nullptr;

TF_Login_Confirmacao::TF_Login_Confirmacao(TComponent* AOwner) : TFilter(AOwner) {
    SetName("F_Login_Confirmacao");
    SetCaption("Login");
    SetBorderIcons({biSystemMenu});
    SetWidth(330);
    SetHeight(190);

    Image1 = new TImage(this);
    Image1->SetName("Image1");
    Image1->SetParent(this);
    Image1->SetBounds(8, 48, 48, 48);
    Label1 = new TLabel(this);
    Label1->SetName("Label1");
    Label1->SetParent(this);
    Label1->SetCaption("Digite o nome do usuário e a senha");
    Label1->SetBounds(64, 48, 250, 17);
    Label2 = new TLabel(this);
    Label2->SetName("Label2");
    Label2->SetParent(this);
    Label2->SetCaption("Usuário");
    Label2->SetBounds(64, 79, 52, 17);
    Label3 = new TLabel(this);
    Label3->SetName("Label3");
    Label3->SetParent(this);
    Label3->SetCaption("Senha");
    Label3->SetBounds(64, 107, 52, 17);

    Usuario = new TEdit(this);
    Usuario->SetName("Usuario");
    Usuario->SetParent(this);
    Usuario->SetBounds(120, 75, 193, 21);
    Usuario->SetCharCase(ecUpperCase);
    Usuario->SetText("");
    Usuario->SetTabOrder(0);
    Label2->SetFocusControl(Usuario);
    // Typed as it is: the database's passwords are case-sensitive.
    Senha = new TEdit(this);
    Senha->SetName("Senha");
    Senha->SetParent(this);
    Senha->SetBounds(120, 103, 193, 21);
    Senha->SetPasswordChar('*');
    Senha->SetText("");
    Senha->SetTabOrder(1);
    Label3->SetFocusControl(Senha);

    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    Ok1 = new TMenuItem(this);
    Ok1->SetName("Ok1");
    Ok1->SetCaption("Ok");
    Ok1->SetShortCut(ShortCut(VK_RETURN, {}));
    Cancel1 = new TMenuItem(this);
    Cancel1->SetName("Cancel1");
    Cancel1->SetCaption("Cancel");
    Cancel1->SetShortCut(ShortCut(VK_ESCAPE, {}));
    PopupMenu1->Items()->Add(Ok1);
    PopupMenu1->Items()->Add(Cancel1);
    // Not the form's pop-up menu: its Enter item, which does nothing, would swallow the Enter
    // that runs OK from the password. Esc cancels through the fields' own key handling.

    Query1 = new TQuery(this);
    Query1->SetName("Query1");
    Query1->DatabaseName = "Data_Base";
    Query1->SQL.Add("SELECT /*PRG #4760*/ * FROM DUAL");

    Database_Login = new TDatabase(this);
    Database_Login->SetName("Database_Login");
    Database_Login->SetDatabaseName("Database_Senha");
    Database_Login->AliasName = "Data_Base";
    Database_Login->LoginPrompt = false;

    Cancel1->OnClick = [this](TObject* s) { Cancel1Click(s); };
    Usuario->OnExit = [this](TObject* s) { UsuarioExit(s); };
    Usuario->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { UsuarioKeyDown(s, k, sh); };
    Senha->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { SenhaKeyDown(s, k, sh); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnActivate = [this](TObject* s) { FormActivate(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

// Enter does not move between the fields: the base's Enter handling is replaced by nothing.
void TF_Login_Confirmacao::FormKeyPress(TObject*, char32_t&) {}

void TF_Login_Confirmacao::FormShow(TObject*) {
    // Connects the main connection, whose parameters the proof copies.
    Query1->Close();
    Query1->Open();
}

void TF_Login_Confirmacao::FormActivate(TObject*) { Usuario->SetText(UsuarioAtual()); }

void TF_Login_Confirmacao::FormClose(TObject*, TCloseAction&) { Database_Login->Close(); }

void TF_Login_Confirmacao::UsuarioExit(TObject*) { Usuario->SetText(UpperCase(Usuario->Text())); }

void TF_Login_Confirmacao::UsuarioKeyDown(TObject* Sender, Word& Key, TShiftState) {
    if (Key == VK_ESCAPE) B_CancelaClick(Sender);
}

void TF_Login_Confirmacao::SenhaKeyDown(TObject* Sender, Word& Key, TShiftState) {
    if (Key == VK_ESCAPE)
        B_CancelaClick(Sender);
    else if (Key == VK_RETURN)
        B_OKClick(Sender);
}

void TF_Login_Confirmacao::B_OKClick(TObject*) {
    const std::string usuario = UpperCase(Usuario->Text());
    try {
        if (!Query1->Active()) Query1->Open();
        Database_Login->Close();
        TDatabase* principal = Query1->Database();
        if (!principal) throw EDatabaseError("Data_Base");
        Database_Login->Params.Assign(principal->Params);
        std::string servidor = principal->Params.Values("SERVER NAME");
        if (servidor.empty() && principal->Handle()) servidor = principal->Handle()->ServerName();
        Database_Login->Params.SetValues("SERVER NAME", servidor);
        Database_Login->Params.SetValues("USER NAME", usuario);
        Database_Login->Params.SetValues("PASSWORD", Senha->Text());
        Database_Login->Open();
    } catch (const Exception&) {
        // A wrong password, a locked account or an unreachable server: refused below.
    }
    // The password is not kept once the attempt is over.
    Database_Login->Params.SetValues("PASSWORD", "");
    if (Database_Login->Connected()) {
        current_user = usuario;
        conectou = true;
        SetModalResult(mrOk);
        return;
    }
    conectou = false;
    MessageDlg("Senha e usuário não combinam !", mtError, TMsgDlgButtons{mbOK});
    if (Senha->CanFocus()) Senha->SetFocus();
}

void TF_Login_Confirmacao::B_CancelaClick(TObject*) {
    conectou = false;
    SetModalResult(mrCancel);
}

void TF_Login_Confirmacao::Cancel1Click(TObject* Sender) { B_CancelaClick(Sender); }

bool permiteClienteDevRomaneio() {
    std::unique_ptr<TQuery, TComponentFree> q(new TQuery(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.Add("SELECT PERMITE_CLIENTE_DEV_ROMANEIO");
    q->SQL.Add("  FROM KODRU_RH.FUNCIONARIO");
    q->SQL.Add(" WHERE USERNAME = :USUARIO");
    q->ParamByName("USUARIO")->SetAsString(F_Login_Confirmacao ? F_Login_Confirmacao->Usuario->Text() : "");
    q->Open();
    return !q->IsEmpty() && q->Fields[0]->AsInteger() == 1;
}
