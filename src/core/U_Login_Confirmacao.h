#pragma once
// Supervisor confirmation: a user with more rights types a database user name and password,
// and the dialog proves them by opening a second connection to the same server with them. The
// caller creates the form (owned by itself) as F_Login_Confirmacao, shows it modally, reads
// conectou (false: release the form and stop silently), then reads the confirmed user from
// Usuario (equal to current_user), checks that user's rights itself and releases the form.
//
// The second connection only proves the credentials: it enables no role and sets nothing up,
// and it is let go when the dialog closes. The typed password goes nowhere but that
// connection's log-in; it is case-sensitive, as the database's passwords are, and it is never
// shown, logged or kept after the attempt.

#include <string>

#include "platform/data/DBTables.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "src/core/C_Filter.h"

class TF_Login_Confirmacao : public TFilter {
public:
    explicit TF_Login_Confirmacao(TComponent* AOwner);

    TImage* Image1;
    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label3;
    TEdit* Usuario;
    TEdit* Senha;
    TPopupMenu* PopupMenu1;
    TMenuItem* Ok1;
    TMenuItem* Cancel1;
    TQuery* Query1;
    TDatabase* Database_Login;

    bool conectou = false;     // the credentials were accepted
    std::string current_user;  // the confirmed user name

    void FormShow(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void UsuarioExit(TObject* Sender);
    void UsuarioKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void SenhaKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void B_OKClick(TObject* Sender) override;
    void B_CancelaClick(TObject* Sender) override;
    void FormKeyPress(TObject* Sender, char32_t& Key) override;
    void Cancel1Click(TObject* Sender);
};

extern TF_Login_Confirmacao* F_Login_Confirmacao;

// Whether the user confirmed in F_Login_Confirmacao may take returns of a client's load list
// (PERMITE_CLIENTE_DEV_ROMANEIO of KODRU_RH.FUNCIONARIO is 1); false when the user has no row.
bool permiteClienteDevRomaneio();
