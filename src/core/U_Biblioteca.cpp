#include "src/core/U_Biblioteca.h"

#include <cmath>
#include <memory>

#include "platform/net/Http.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/C_PesquisaGlobal.h"
#include "src/core/C_PesquisaGlobal2.h"
#include "src/core/C_PesquisaGlobal5.h"
#include "src/core/C_PesquisaGlobal5Report.h"
#include "src/core/PreparoOcioso.h"
#include "src/core/U_DataModule_Library.h"
#include "src/core/U_Erro.h"
#include "src/core/U_KODRU.h"

TFabricaNotaEntrada FabricaNotaEntrada;

namespace {

// Three hours either way, bounds included. Compared in whole milliseconds, so that a
// difference of exactly three hours is not lost to the rounding of day fractions.
bool RelogiosProximos(TDateTime Servidor, TDateTime Local) {
    constexpr long long limite = 3LL * 60 * 60 * 1000;
    long long diferenca = std::llround((Local.Value - Servidor.Value) * MSecsPerDay);
    return diferenca >= -limite && diferenca <= limite;
}

void MostraNotaEntrada(TCustomForm* Form, bool Modal) {
    if (Modal)
        Form->ShowModal();
    else
        Form->Show();
}

}  // namespace

void RecursoIndisponivel(const std::string& Recurso) {
    try {
        throw Exception(Recurso + " não está disponível nesta versão da biblioteca.");
    } catch (...) {
        Application->HandleException(nullptr);
    }
}

void InicializaBiblioteca() {
    // The grid toolkit of this platform needs no deferred start-up.
    Application->CreateForm(F_PesquisaGlobal);
    Application->CreateForm(F_PesquisaGlobal2);
    Application->CreateForm(F_PesquisaGlobal5);
    Application->CreateForm(F_PesquisaGlobal5Report);
    Application->CreateForm(F_Erro);
    Application->CreateForm(DataModule_Library);
    FormatSettings.ShortDateFormat = "dd/mm/yyyy";
}

extern "C" void DBSync(void*, vs::data::ISession* Handle, void*) {
    if (!DataModule_Library || !F_Erro) throw Exception("A biblioteca não foi inicializada.");
    // The handler looks the dialog up when an error comes, so none reaches a freed dialog.
    Application->OnException = [](TObject* Sender, Exception& E) {
        if (F_Erro)
            F_Erro->Translate(Sender, E);
        else
            Application->ShowException(E);
    };
    TDatabase* db = DataModule_Library->Database1;
    db->CloseDataSets();
    db->Close();
    // Connections the library opens itself (Database1 again, second connections) log in to the
    // host's server through the host's engine.
    if (Handle) {
        vs::data::IDriver* driver = &Handle->Driver();
        TDatabase::SetConnectFactory([driver](const std::string& server, const std::string& user,
                                              const std::string& password) {
            return driver->Connect(server, user, password);
        });
    }
    db->SetHandle(Handle);
    std::string texto;
    CarregaParametrosSessao(texto);
    db->SetHandle(nullptr);
    db->Params.SetText(texto);
    db->SetHandle(Handle);
    DataModule_Library->siLangDispatcher_Main->SetActiveLanguage(StrToIntDef(db->Params.Values("LANGUAGE"), 1));
    // The import's statements made ready while the person has not yet acted.
    ReiniciaPreparoOcioso();
    Application->OnIdle = PreparoOcioso;
}

void AbreNotaEntrada(TCustomForm* Form, bool Modal) {
    // A modal list is freed however this ends.
    std::unique_ptr<TCustomForm, TComponentFree> modal(Modal ? Form : nullptr);
    TDateTime Servidor = DataHoraServidor();
    TDateTime Local = Now();
    if (!Modal) {
        MostraNotaEntrada(Form, false);
        return;
    }
    if (RelogiosProximos(Servidor, Local))
        MostraNotaEntrada(Form, true);
    else
        MessageDlg("Data/hora do servidor é muito diferente do computador local.", mtWarning, TMsgDlgButtons{mbOK});
}

extern "C" void Ex_F_Nota_Entrada_Novo(void*, bool Modal) {
    if (!FabricaNotaEntrada.Cria) throw Exception("A biblioteca não foi inicializada.");
    TCustomForm* form = FabricaNotaEntrada.Cria(Application);
    struct Esquecimento {
        bool modal;
        ~Esquecimento() {
            if (modal && FabricaNotaEntrada.Esquece) FabricaNotaEntrada.Esquece();
        }
    } esquece{Modal};
    AbreNotaEntrada(form, Modal);
}

extern "C" void LibExit() {
    Application->OnIdle = nullptr;
    FreeAndNil(F_PesquisaGlobal);
    FreeAndNil(F_PesquisaGlobal2);
    FreeAndNil(F_PesquisaGlobal5);
    FreeAndNil(F_Erro);
    FreeAndNil(DataModule_Library);
    vs::net::CloseIdleConnections();
    // The grid toolkit of this platform needs no deferred finalization.
}

void ExecutaImpressaoNotaEntrada(const std::string& NomeRotina, TRotinaImpressaoNotaEntrada Rotina, TComponent* Owner,
                                 TRDprint* RDprint, double SequencialNotaEntrada) {
    if (!Rotina) {
        RecursoIndisponivel("A rotina de impressão " + NomeRotina);
        return;
    }
    Rotina(Owner, RDprint, SequencialNotaEntrada);
}
