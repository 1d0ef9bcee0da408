#pragma once
// Office document models without an office program in the loop: a model is an OpenDocument
// (.odt ...) or Office Open XML (.docx ...) file; placeholders "<<COLUNA>>" are replaced in the
// document's XML parts through the zip layer, values escaped as XML text. Nothing of the
// document runs (no macro, no field update); its other parts are copied as they are.
//
// Viewing and printing go through LibreOffice headless when it is installed ("soffice" or
// "libreoffice" on PATH): conversion to PDF and printing to a queue, with macros off.

#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/SysUtils.h"

VS_RTL_EXCEPTION(EOfficeError, Exception);

namespace vs::os {

// Column name and its value as text.
using ValoresModelo = std::vector<std::pair<std::string, std::string>>;

// The XML parts of a model that hold its text (body, headers, footers, styles).
bool ParteTextoOffice(const std::string& Entrada);

// Replaces every "<<NOME>>" of the values in one XML text: case ignored, inside words too, and
// also when the editor split the placeholder over several runs (the tags between its
// characters are kept after the value). A placeholder of no value stays.
std::string SubstituiMarcadores(const std::string& Xml, const ValoresModelo& Valores);

// Writes Destino as Modelo with its placeholders replaced. EOfficeError when Modelo is no
// OpenDocument or Office Open XML file.
void PreencheModeloOffice(const std::string& Modelo, const std::string& Destino, const ValoresModelo& Valores);

// The LibreOffice program on PATH; "" when none is installed.
std::string ProgramaOffice();

// Runs the office program headless with the arguments (no shell); true when it ends with 0.
// Tests replace it.
extern bool (*ExecutaOffice)(const std::string& Programa, const std::vector<std::string>& Argumentos);

// Converts the documents to PDF into Pasta; the PDFs' names (same base name, ".pdf").
// EOfficeError naming what is missing when no office program is installed or it fails.
std::vector<std::string> ConverteOfficePdf(const std::vector<std::string>& Documentos, const std::string& Pasta);
// Prints the document on the queue (empty: the default printer), Copias times.
void ImprimeOffice(const std::string& Documento, const std::string& Impressora, int Copias);

}  // namespace vs::os
