// The plug-in's own exports beside those of the entry module (DBSync, Ex_F_Nota_Entrada_Novo,
// LibExit): the eighteen customer print entries and a diagnostic for the host stand-in.

#include "platform/rtl/SysUtils.h"
#include "src/core/U_Biblioteca.h"
#include "src/core/U_DataModule_Library.h"

// Export name and layout routine of each customer print entry.
#define VS_ENTRADAS_IMPRESSAO(X)                                                         \
    X(ex_ImpressaoNotaEntradaSotenmirave, ImprimeNotaEntradaSotenmirave)                 \
    X(ex_imprime_nota_entrada_drumostal, ImprimeNotaEntradaDrumostal)                    \
    X(ex_ImpressaoNotaEntradaFenturinaOstravilenca, ImprimeNotaEntradaFenturinaOstravilenca) \
    X(ex_imprime_nota_entrada_tormeliza, ImprimeNotaEntradaTormeliza)                    \
    X(ex_ImprimeNotaEntradaTormelizaNovo, ImprimeNotaEntradaTormelizaNovo)               \
    X(ex_imprime_nota_entrada_quenvar, ImprimeNotaEntradaQuenvar)                        \
    X(ex_imprime_nota_entrada_quenvar_continuo, ImprimeNotaEntradaQuenvarContinuo)       \
    X(ex_imprime_nota_entrada_quenvar_ustrev, ImprimeNotaEntradaQuenvarUstrev)           \
    X(ex_imprime_nota_entrada_quenvar_cordavin, ImprimeNotaEntradaQuenvarCordavin)       \
    X(ex_imprime_nota_entrada_quenvar_olmery, ImprimeNotaEntradaQuenvarOlmery)           \
    X(ex_imprime_nota_entrada_quenvar_wastoren, ImprimeNotaEntradaQuenvarWastoren)       \
    X(ex_imprime_nota_entrada_melvanKT, ImprimeNotaEntradaMelvanKT)                      \
    X(ex_imprime_nota_entrada_zorbelinda, ImprimeNotaEntradaZorbelinda)                  \
    X(ex_imprime_nota_entrada_parnotek, ImprimeNotaEntradaParnotek)                      \
    X(ex_ImprimeNotaEntradaNimbe, ImprimeNotaEntradaNimbe)                               \
    X(ex_imprime_nota_entrada_tolbrisk, ImprimeNotaEntradaTolbrisk)                      \
    X(ex_imprime_nota_entrada_wensil, ImprimeNotaEntradaWensil)                          \
    X(ex_imprime_nota_entrada_quivelastro, ImprimeNotaEntradaQuivelastro)

// The layout routines are defined by the print-layouts area with exactly this signature. They
// are weak references here: a routine this build lacks is null, and its entry reports that
// through the error handler.
#define VS_DECLARA_ROTINA(Export, Rotina) \
    void Rotina(TComponent* Owner, TRDprint* RDprint, double SequencialNotaEntrada) \
        __attribute__((weak, visibility("hidden")));
VS_ENTRADAS_IMPRESSAO(VS_DECLARA_ROTINA)

#define VS_DEFINE_ENTRADA(Export, Rotina)                                                          \
    extern "C" void Export(TComponent* Owner, TRDprint* RDprint, double SequencialNotaEntrada) {   \
        ExecutaImpressaoNotaEntrada(#Rotina, &Rotina, Owner, RDprint, SequencialNotaEntrada);     \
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
