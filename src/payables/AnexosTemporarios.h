#pragma once
// Opening a stored attachment: a copy in the user's private temporary folder under its cleaned
// name, handed to the shell only for the file types the setting ANEXO_TIPOS_ABERTURA lists.
#include <string>

#include "platform/rtl/SysUtils.h"

namespace vs::payables {
// The folder of the user's own under the temporary folder, readable by nobody else.
std::string PastaTemporariaAnexos();
// Writes the copy and opens it; a refused type is said in a warning and nothing is written.
void AbreArquivoAnexo(const std::string& NomeArquivo, const TBytes& Conteudo);
}  // namespace vs::payables
