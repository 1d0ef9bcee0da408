#pragma once
// Which generation of the import form takes a supplier document: the plug-in's one table from a
// document's kind and layout version to the form, with a column per road that brings documents
// (the source dialog, the inbox's and the host's imports on one side, the Multi-CTe batch on the
// other, which sends a CT-e 2.0 to generation 1 and a CT-e 4.00 to generation 2).

#include <string>

class TComponent;
class TQuadroImportacaoXml;

enum class TViaImportacao { Dialogo, LoteMultiCTe };

// 1, 2 or 3; 0 when no generation takes the layout (an NF-e of another version). "NFE" is an
// NF-e, any other kind a CT-e.
int GeracaoDoLayout(const std::string& Especie, const std::string& Versao, TViaImportacao Via = TViaImportacao::Dialogo);

// The form of that generation, owned by Owner and registered as its generation's global
// instance; nullptr when no generation takes the layout.
TQuadroImportacaoXml* CriaFormularioImportacao(TComponent* Owner, const std::string& Especie, const std::string& Versao,
                                               TViaImportacao Via = TViaImportacao::Dialogo);
