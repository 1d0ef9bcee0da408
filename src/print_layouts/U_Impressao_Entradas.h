/*
 * Keeps the print entries as one macro list that holds no code of its own: whoever expands it
 * passes a macro X, which receives the export name and the layout routine of each pair. Tables,
 * declarations or export stubs made from it therefore keep the same pairs in the same order.
 */
#pragma once
// The eighteen print entries: the export name the host and the setting imprime_nota_entrada
// use, and the layout routine behind it.

#include "src/print_layouts/U_Impressao_Nota_Entrada.h"

// X must bring its own separator, since the pairs have none between them. With an X that yields
// the quoted first argument and the second, a pair becomes a row of name and routine. The names
// follow no single pattern, so one can't be derived from the other.
#define VS_ENTRADAS_IMPRESSAO(X)                                                             \
    X(ex_ImpressaoNotaEntradaSotenmirave, ImprimeNotaEntradaSotenmirave)                     \
    X(ex_imprime_nota_entrada_drumostal, ImprimeNotaEntradaDrumostal)                        \
    X(ex_ImpressaoNotaEntradaFenturinaOstravilenca, ImprimeNotaEntradaFenturinaOstravilenca) \
    X(ex_imprime_nota_entrada_tormeliza, ImprimeNotaEntradaTormeliza)                        \
    X(ex_ImprimeNotaEntradaTormelizaNovo, ImprimeNotaEntradaTormelizaNovo)                   \
    X(ex_imprime_nota_entrada_quenvar, ImprimeNotaEntradaQuenvar)                            \
    X(ex_imprime_nota_entrada_quenvar_continuo, ImprimeNotaEntradaQuenvarContinuo)           \
    X(ex_imprime_nota_entrada_quenvar_ustrev, ImprimeNotaEntradaQuenvarUstrev)               \
    X(ex_imprime_nota_entrada_quenvar_cordavin, ImprimeNotaEntradaQuenvarCordavin)           \
    X(ex_imprime_nota_entrada_quenvar_olmery, ImprimeNotaEntradaQuenvarOlmery)               \
    X(ex_imprime_nota_entrada_quenvar_wastoren, ImprimeNotaEntradaQuenvarWastoren)           \
    X(ex_imprime_nota_entrada_melvanKT, ImprimeNotaEntradaMelvanKT)                          \
    X(ex_imprime_nota_entrada_zorbelinda, ImprimeNotaEntradaZorbelinda)                      \
    X(ex_imprime_nota_entrada_parnotek, ImprimeNotaEntradaParnotek)                          \
    X(ex_ImprimeNotaEntradaNimbe, ImprimeNotaEntradaNimbe)                                   \
    X(ex_imprime_nota_entrada_tolbrisk, ImprimeNotaEntradaTolbrisk)                          \
    X(ex_imprime_nota_entrada_wensil, ImprimeNotaEntradaWensil)                              \
    X(ex_imprime_nota_entrada_quivelastro, ImprimeNotaEntradaQuivelastro)
