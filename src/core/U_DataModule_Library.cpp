/*
 * Finds the installation's settings in environment variables and velmorra.ini, and builds the
 * module holding the shared connection, languages and grid styles. Settings are read afresh on
 * each call, so nothing is cached between connections. The constructor only wires things up; the
 * work waits for two events, creation for the grid texts and a new connection for the session's
 * role, NLS and company. Queries reach the connection through the alias "Data_Base", not through a
 * pointer.
 */
#include "src/core/U_DataModule_Library.h"

#include <cstdlib>
#include <memory>

#include "platform/os/Files.h"
#include "platform/os/Folders.h"
#include "platform/os/IniFiles.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/cxGrid.h"

// Null again after LibExit; DBSync tests it before touching the connection.
TDataModule_Library* DataModule_Library = nullptr;

namespace {

using QueryPtr = std::unique_ptr<TQuery, TComponentFree>;

QueryPtr NovaConsulta() {
    QueryPtr q(Create<TQuery>(nullptr));
    q->DatabaseName = "Data_Base";
    return q;
}

std::string Ambiente(const char* nome) {
    const char* v = std::getenv(nome);
    // An unset variable becomes "", since a string must not be built from null; callers therefore
    // treat unset and empty alike.
    return v ? v : "";
}

}  // namespace

std::string ArquivoConfiguracaoBiblioteca() {
    std::string home = Ambiente("VELMORRA_HOME");
    // With VELMORRA_HOME=/srv/v this gives /srv/v/velmorra.ini. The user folder gets no delimiter
    // added, so it must already end in one.
    return (home.empty() ? vs::os::UserConfigFolder() : IncludeTrailingPathDelimiter(home)) + "velmorra.ini";
}

std::string ArquivoConfiguracaoServicos() {
    // Unlike VELMORRA_HOME, this variable names the file itself, not its folder.
    std::string arquivo = Ambiente("VS_CONFIG_SERVICOS");
    return arquivo.empty() ? ArquivoConfiguracaoBiblioteca() : arquivo;
}

void LeConfiguracaoServicos(const char* secao, std::initializer_list<std::pair<const char*, std::string*>> chaves) {
    TMemIniFile ini(ArquivoConfiguracaoServicos());
    for (const auto& [chave, valor] : chaves) {
        std::string v = Trim(ini.ReadString(secao, chave, ""));
        // A missing or blank key leaves the caller's default in place, so the file can replace a
        // default but not clear it.
        if (!v.empty()) *valor = v;
    }
}

std::string SenhaPapelAplicacao() {
    std::string senha = Ambiente("VS_ROLE_PASSWORD");
    if (senha.empty()) senha = TMemIniFile(ArquivoConfiguracaoBiblioteca()).ReadString("database", "role_password", "");
    if (senha.empty())
        throw EDatabaseError("A senha do papel KODRU_USER não está configurada (VS_ROLE_PASSWORD ou role_password em "
                             "velmorra.ini).");
    return senha;
}

std::string PastaAutoridadesConfiaveis() {
    std::string pasta = Ambiente("VS_AC_CONFIAVEIS");
    if (pasta.empty())
        pasta = TMemIniFile(ArquivoConfiguracaoBiblioteca()).ReadString("seguranca", "pasta_ac_confiaveis", "");
    return pasta;
}

void HabilitaPapelAplicacao(const std::string& DatabaseName) {
    const std::string senha = SenhaPapelAplicacao();
    // Sent as a quoted identifier, so the setting cannot add anything to the statement.
    for (unsigned char c : senha)
        if (c == '"' || c < ' ') throw EDatabaseError("A senha do papel KODRU_USER contém caracteres inválidos.");
    QueryPtr q(Create<TQuery>(nullptr));
    q->DatabaseName = DatabaseName;
    // With parameter parsing on, a colon inside the password could be taken for a parameter
    // marker.
    q->ParamCheck = false;
    q->SQL.SetText("SET ROLE KODRU_USER IDENTIFIED BY \"" + senha + "\"");
    q->ExecSQL();
}

TDataModule_Library::TDataModule_Library(TComponent* AOwner) : TDataModule(AOwner) {
    SetName("DataModule_Library");

    siLangDispatcher_Main = Create<TsiLangDispatcher>(this);
    siLangDispatcher_Main->SetName("siLangDispatcher_Main");
    siLangDispatcher_Main->SetNumOfLanguages(3);
    // The order fixes the numbers that DBSync passes: LANGUAGE=2 selects the second name, Spanish.
    siLangDispatcher_Main->LangNames()->Add("Portuguese");
    siLangDispatcher_Main->LangNames()->Add("Spanish");
    siLangDispatcher_Main->LangNames()->Add("English");

    Database1 = Create<TDatabase>(this);
    Database1->SetName("Database1");
    // The queries repeat this alias as a literal, so a new name must be changed in all of them
    // too.
    Database1->SetDatabaseName("Data_Base");
    Database1->DriverName = "ORACLE";
    Database1->LoginPrompt = false;
    Database1->SessionName = "Default";
    // The server, user and password come from the host's session (DBSync), never from here.
    for (const char* p : {"NET PROTOCOL=TNS", "OPEN MODE=READ/WRITE", "SQLQRYMODE=SERVER",
                          "SQLPASSTHRU MODE=SHARED AUTOCOMMIT", "LANGDRIVER=BLLT1PT0", "MAX ROWS=-1",
                          "BATCH COUNT=200", "ROWSET SIZE=20", "BLOBS TO CACHE=6144", "BLOB SIZE=8192",
                          "ENABLE BCD=FALSE", "ENABLE INTEGERS=FALSE", "ENABLE SCHEMA CACHE=FALSE",
                          "LIST SYNONYMS=NONE", "DEFAULT COMPANY=1"})
        Database1->Params.Add(p);
    Database1->AfterConnect = [this](TObject* Sender) { Database1AfterConnect(Sender); };

    cxLocalizer = Create<TcxLocalizer>(this);
    cxLocalizer->SetName("cxLocalizer");

    // White content, every other row in F1F0ED, grey footer and indicator, dark blue
    // selection with white text.
    Main_StyleRepository = Create<TcxStyleRepository>(this);
    Main_StyleRepository->SetName("Main_StyleRepository");
    auto estilo = [this](const char* nome, TColor cor, TColor texto) {
        TcxStyle* e = Main_StyleRepository->CreateStyle(nome);
        e->Color = cor;
        e->TextColor = texto;
        return e;
    };
    // One set of styles serves both sheets, so a colour changed here affects plain and banded
    // views together.
    TcxGridTableViewStyles estilos;
    estilos.Background = estilo("cxStyle1", clWhite, clWindowText);
    estilos.Content = estilo("cxStyle2", clWhite, clWindowText);
    estilos.ContentEven = estilo("cxStyle3", clWhite, clWindowText);
    estilos.ContentOdd = estilo("cxStyle4", RGB(0xF1, 0xF0, 0xED), clWindowText);
    estilos.Footer = estilo("cxStyle5", clBtnFace, clWindowText);
    estilos.Indicator = estilo("cxStyle6", clBtnFace, clWindowText);
    estilos.Selection = estilo("cxStyle7", clNavy, clWhite);
    Default = Create<TcxGridTableViewStyleSheet>(this);
    Default->SetName("Default");
    Default->Caption = "Windows Standard";
    Default->Styles = estilos;
    Default2 = Create<TcxGridBandedTableViewStyleSheet>(this);
    Default2->SetName("Default2");
    Default2->Caption = "Windows Standard";
    Default2->Styles = estilos;

    OnCreate = [this](TObject* Sender) { DataModuleCreate(Sender); };
}

void TDataModule_Library::DataModuleCreate(TObject*) {
    std::string arquivo = vs::os::ExecutableFolder() + "traducaodevexpress.ini";
    // Without the file the localizer stays inactive and no error is raised.
    if (!FileExists(arquivo)) return;
    cxLocalizer->LoadFromFile(arquivo);
    cxLocalizer->SetLanguageIndex(1);
    cxLocalizer->SetActive(true);
}

void TDataModule_Library::Database1AfterConnect(TObject* Sender) {
    auto* db = dynamic_cast<TDatabase*>(Sender);
    if (!db) db = Database1;
    // If the role cannot be enabled, the exception skips the NLS and company steps below.
    HabilitaPapelAplicacao("Data_Base");
    QueryPtr q = NovaConsulta();
    q->SQL.SetText("BEGIN KODRU.SET_NLS_PARAMETERS; END;");
    q->ExecSQL();
    q->SQL.SetText("BEGIN KODRU.PKG_KODRU.SET_EMPRESA(:empresa); END;");
    // DBSync replaces the whole parameter text, so the constructor's DEFAULT COMPANY=1 holds only
    // until then. The parameter is bound after SetText because it belongs to the new statement.
    q->ParamByName("empresa")->SetAsFloat(StrToFloatDef(db->Params.Values("DEFAULT COMPANY"), 1));
    q->ExecSQL();
}

// The code is not written to Database1's parameters, so a connection opened later starts again
// from DEFAULT COMPANY.
void TDataModule_Library::SetEmpresa(double codigo_empresa) {
    QueryPtr q = NovaConsulta();
    q->SQL.SetText("BEGIN KODRU.PKG_KODRU.SET_EMPRESA(:empresa); END;");
    q->ParamByName("empresa")->SetAsFloat(codigo_empresa);
    q->ExecSQL();
}
