#pragma once
// The library's one data module: the connection Database1 on which every query of the library
// runs (alias "Data_Base"), the language dispatcher of the screens and the grid toolkit's
// localizer. Created when the library loads, freed by LibExit.
//
// Each time Database1 opens a connection of its own it prepares the session: it enables the
// application role KODRU_USER, sets the NLS parameters and the current company. Adopting the
// host's session (DBSync) does none of that. The role's password is an installation setting:
// the environment variable VS_ROLE_PASSWORD, else "role_password" in the section [database] of
// velmorra.ini in $VELMORRA_HOME, or in the user's configuration folder when that is not set
// ($XDG_CONFIG_HOME/velmorra or ~/.config/velmorra); it is never shown or logged.

#include <initializer_list>
#include <string>
#include <utility>

#include "platform/data/DBTables.h"
#include "platform/ui/Forms.h"
#include "platform/ui/siLang.h"
#include "src/core/cxLocalizer.h"

class TcxStyleRepository;
class TcxGridTableViewStyleSheet;
class TcxGridBandedTableViewStyleSheet;

class TDataModule_Library : public TDataModule {
public:
    explicit TDataModule_Library(TComponent* AOwner);

    TsiLangDispatcher* siLangDispatcher_Main;
    TDatabase* Database1;
    TcxLocalizer* cxLocalizer;
    // The shared grid styles: the style sheets "Windows Standard" for table views (Default)
    // and banded table views (Default2) that screens give their views.
    TcxStyleRepository* Main_StyleRepository;
    TcxGridTableViewStyleSheet* Default;
    TcxGridBandedTableViewStyleSheet* Default2;

    // Loads the grid localizer from "traducaodevexpress.ini" in the executable's folder, when
    // that file exists, and selects its second language section.
    void DataModuleCreate(TObject* Sender);
    // Role, NLS parameters and current company ("DEFAULT COMPANY", 1 when absent or not a
    // number) of a connection Database1 opened itself.
    void Database1AfterConnect(TObject* Sender);
    // Changes the session's current company.
    void SetEmpresa(double codigo_empresa);
};

extern TDataModule_Library* DataModule_Library;

// The application role's password setting (see above); EDatabaseError when there is none.
std::string SenhaPapelAplicacao();
// Enables the application role on the connection of that database name, with the password above
// (refused when it holds a quote or a control character, so it cannot add to the statement).
void HabilitaPapelAplicacao(const std::string& DatabaseName);

// The library's settings file: velmorra.ini in $VELMORRA_HOME, else in the user's
// configuration folder.
std::string ArquivoConfiguracaoBiblioteca();
// The settings of the outside services (the Pix PSP's hosts, the boleto service): a program's own file for its run
// (VS_CONFIG_SERVICOS), else velmorra.ini.
std::string ArquivoConfiguracaoServicos();
// Each named key of the section of those service settings, where it is set, in place of the
// value given.
void LeConfiguracaoServicos(const char* secao, std::initializer_list<std::pair<const char*, std::string*>> chaves);
// The folder of the CA certificates a supplier's signing certificate must chain to: the
// environment variable VS_AC_CONFIAVEIS, else "pasta_ac_confiaveis" in the section [seguranca]
// of velmorra.ini; "" when neither is set.
std::string PastaAutoridadesConfiaveis();
