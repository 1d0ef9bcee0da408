#pragma once
// The XML import's start-up: what the inbound-invoice list reaches of it.

// Installs the list's XML data form and document import (CriaDadosXML, ImportaDocumentoXML).
void RegistraImportacaoXML();
