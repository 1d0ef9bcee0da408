#pragma once
// The person's hands for a program outside the library: the host stand-in loads the plug-in,
// which carries its own copy of this UI layer, and drives its screens through this interface.
// Every call runs inside the plug-in (virtual dispatch), so the plug-in's application, screen
// and driver are the ones acted on; the host never touches a component's insides.
//
// Components are named as the system names them; Busca walks the owned tree of `Raiz` (a form)
// depth first, Global looks among the screen's forms. Actions are the user actions of User.h
// (a click on a control, a menu item or a tab, typing over a field, a key, a pick in a radio group or a
// combo box). An action a person could not do throws ETestFailure with its reason.

#include <map>
#include <string>
#include <vector>

#include "platform/ui/UIDriver.h"
#include "platform/ui/web/WebWorker.h"

class TComponent;
class TCustomForm;

namespace vs::ui {

class IAutomacao {
public:
    virtual ~IAutomacao() = default;

    // Installs the driver that answers the dialogs (nullptr: the headless one); returns the old one.
    virtual IUIDriver* InstalaDriver(IUIDriver* Driver) = 0;

    virtual TComponent* Busca(TComponent* Raiz, const std::string& Nome) = 0;
    virtual TCustomForm* Global(const std::string& Nome) = 0;
    virtual std::string Nome(TComponent* C) = 0;
    virtual std::string Classe(TComponent* C) = 0;
    // Text of an edit, memo or combo box, caption of a label, button or form; "" for anything else.
    virtual std::string Texto(TComponent* C) = 0;
    virtual bool Visivel(TComponent* C) = 0;
    virtual bool Habilitado(TComponent* C) = 0;

    virtual void Clica(TComponent* C) = 0;
    virtual void Preenche(TComponent* C, const std::string& Texto) = 0;
    virtual void Tecla(TComponent* C, unsigned short Tecla) = 0;
    virtual void Escolhe(TComponent* C, int Indice) = 0;
    // Ends the form's modal loop with the result, as its buttons would.
    virtual void Encerra(TCustomForm* F, TModalResult Resultado) = 0;

    // A dataset's rows as text (shown fields only when Campos is empty: every field).
    virtual std::vector<std::map<std::string, std::string>> Linhas(TComponent* DataSet,
                                                                   const std::vector<std::string>& Campos) = 0;
    // Puts the grid's cursor on the row numbered Linha (from 1), as a click on the row does.
    virtual void Seleciona(TComponent* DataSet, int Linha) = 0;
    // Types a value into a field of the row numbered Linha (from 1), as a grid cell edit does:
    // the row is put in edit, the field set from text, the row posted.
    virtual void EditaCampo(TComponent* DataSet, int Linha, const std::string& Campo, const std::string& Valor) = 0;

    // The screens of this copy drawn in a web browser: a new worker (the caller owns it).
    virtual web::IWebWorker* TelaWeb(const web::TWebOptions& Opcoes) = 0;
    // One step of the work the library does while the person does nothing (Application's
    // OnIdle), as a waiting screen runs it; false once nothing is left.
    virtual bool Ocioso() = 0;
};

// This copy's automation (the plug-in hands it to the host).
IAutomacao& Automacao();

}  // namespace vs::ui
