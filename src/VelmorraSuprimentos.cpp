// The plug-in's own exports beside those of the entry module (DBSync, Ex_F_Nota_Entrada_Novo,
// LibExit): the eighteen customer print entries and diagnostics for the host stand-in.

#include "platform/net/Http.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Automacao.h"
#include "platform/ui/Forms.h"
#include "src/core/U_Biblioteca.h"
#include "src/core/U_DataModule_Library.h"
#include "src/print_layouts/U_Impressao_Entradas.h"

// Each print entry hands its arguments to its layout routine. The silent abort that ends a
// layout (a plant's form printed, too many lines) shows nothing; any other error goes to the
// library's error dialog, as it would from the list form's print action.
#define VS_DEFINE_ENTRADA(Export, Rotina)                                                          \
    extern "C" void Export(TComponent* Owner, TRDprint* RDprint, double SequencialNotaEntrada) {   \
        try {                                                                                      \
            if (!RDprint) throw Exception("A impressora não foi informada para a impressão da nota."); \
            ExecutaImpressaoNotaEntrada(#Rotina, &Rotina, Owner, RDprint, SequencialNotaEntrada); \
        } catch (const EAbort&) {                                                                  \
        } catch (const Exception&) {                                                               \
            Application->HandleException(nullptr);                                                 \
        }                                                                                          \
    }
VS_ENTRADAS_IMPRESSAO(VS_DEFINE_ENTRADA)

// For the host stand-in: the current company ("DEFAULT COMPANY" of the session parameters,
// 1 when absent) and the active language that DBSync set. 0 and 0 before load or after LibExit.
extern "C" void VS_DiagnosticoSessao(double* EmpresaPadrao, int* Idioma) {
    double empresa = 0;
    int idioma = 0;
    if (DataModule_Library) {
        empresa = StrToFloatDef(DataModule_Library->Database1->Params.Values("DEFAULT COMPANY"), 1);
        idioma = DataModule_Library->siLangDispatcher_Main->ActiveLanguage();
    }
    if (EmpresaPadrao) *EmpresaPadrao = empresa;
    if (Idioma) *Idioma = idioma;
}

// For the department server's worker: nanoseconds the library's outside calls took so far.
extern "C" long long VS_ChamadasExternasNs() { return static_cast<long long>(vs::net::OutsideCallNsSoFar()); }

// For the host stand-in's UI scripts: the hands that act on this library's own screens.
extern "C" vs::ui::IAutomacao* VS_AutomacaoUI() { return &vs::ui::Automacao(); }
